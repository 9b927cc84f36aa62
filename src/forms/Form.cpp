/*
 * Holds a window's controls and outer geometry, relays change notices to at most one observer, and
 * runs event procedures. Each raise method first checks visibility, drop acceptance or a bound
 * handler, then passes the procedure to dispatch. Dispatch catches anything thrown, tells the
 * observer the changes are settled, then hands any error message to the untrapped-error handler.
 * Without an observer or handler those steps are skipped.
 */
#include "Form.h"

#include <exception>
#include <stdexcept>

#include "RunTimeError.h"

namespace quillorn {

Form::Form(std::string name) : name_(std::move(name)) {}

// Each control is held by unique_ptr, so the returned reference survives later growth of the
// vector; the control keeps a reference back to this form.
Control& Form::add(ControlKind kind, std::string name, int index) {
    controls_.push_back(std::make_unique<Control>(*this, kind, std::move(name), index));
    return *controls_.back();
}

// A linear search in creation order, so the first control with that name and index wins; index -1
// finds only controls outside an array. The out_of_range it throws is not a RunTimeError, so
// dispatch reports it as the internal error.
Control& Form::control(std::string_view name, int index) const {
    for (const auto& control : controls_)
        if (control->name() == name && control->index() == index) return *control;
    throw std::out_of_range("no control " + std::string(name) + " on " + name_);
}

void Form::setLeft(Twips value) { left_ = value; notify(nullptr, Property::Geometry); }
void Form::setTop(Twips value) { top_ = value; notify(nullptr, Property::Geometry); }

// Only width and height mark the outer geometry as set; moving the window alone leaves it showing
// the stored client size, centred.
void Form::setWidth(Twips value) {
    width_ = value;
    hasOuterGeometry_ = true;
    notify(nullptr, Property::Geometry);
}

void Form::setHeight(Twips value) {
    height_ = value;
    hasOuterGeometry_ = true;
    notify(nullptr, Property::Geometry);
}

void Form::notify(const Control* control, Property property) {
    if (observer_) observer_->changed(control, property);
}

// Whatever a procedure throws ends there: the window system never sees an exception.
void Form::dispatch(const std::function<void()>& procedure) {
    if (!procedure) return;
    std::string untrapped;
    try {
        procedure();
    } catch (const RunTimeError& error) {
        untrapped = error.what();
    } catch (const std::exception& error) {
        untrapped = std::string(kInternalError) + " (" + error.what() + ")";
    } catch (...) {
        untrapped = kInternalError;
    }
    // The window shows the procedure's last state before anything else happens.
    if (observer_) observer_->settled();
    if (!untrapped.empty() && untrappedError_) untrappedError_(untrapped);
}

void Form::raiseLoad() { dispatch(onLoad); }

void Form::raiseClick(Control& control) {
    if (control.Visible()) dispatch(control.onClick);
}

void Form::raiseMouseDown(Control& control, MouseButton button) {
    // The handler is checked here because the lambda is never empty, so dispatch's own check
    // cannot catch an unbound procedure.
    if (!control.Visible() || !control.onMouseDown) return;
    dispatch([&] { control.onMouseDown(button); });
}

// keyAscii is a copy, so a procedure that changes it through its reference changes nothing the
// caller sees.
void Form::raiseKeyPress(std::int16_t keyAscii) {
    if (!onKeyPress) return;
    dispatch([&] { onKeyPress(keyAscii); });
}

// A drop on a visible control that accepts drops goes only to onControlDragDrop, and is dropped
// silently if that is unbound; any other drop reaches the form only when the form accepts drops.
void Form::raiseDragDrop(Control* target, const DropData& data) {
    if (target && target->Visible() && target->acceptsDrops) {
        if (onControlDragDrop) dispatch([&] { onControlDragDrop(*target, data); });
    } else if (acceptsDrops && onDragDrop) {
        dispatch([&] { onDragDrop(data); });
    }
}

}  // namespace quillorn
