#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Control.h"
#include "Look.h"
#include "Picture.h"
#include "Twips.h"

namespace quillorn {

class Form;

// Told of every change to a form or its controls; control is null for the form itself.
class FormObserver {
public:
    virtual ~FormObserver() = default;
    virtual void changed(const Control* control, Property property) = 0;
    // An event procedure has run to its end, or stopped on an error: the changes
    // since the last call belong together.
    virtual void settled() {}
};

// What a drop hands over: the dropped items as the platform names them
// (local paths, and an empty name for anything else); empty for a drag of plain text.
struct DropData {
    std::vector<std::string> files;
};

// Reports an error that reached an event procedure's dispatch without a trap.
inline constexpr const char* kInternalError = "Quillorn met an unexpected error and stopped this action.";
using UntrappedErrorHandler = std::function<void(const std::string& message)>;

enum class FrameStyle { FixedSingle, FixedDialog };

// A window model: its stored description, its controls in creation order (which is
// also the stacking order, the first on top) and the dispatch of its events.
class Form {
public:
    explicit Form(std::string name);
    virtual ~Form() = default;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& name() const { return name_; }

    Control& add(ControlKind kind, std::string name, int index = -1);
    Control& control(std::string_view name, int index = -1) const;
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

    // The outer size and place, frame and title bar included. Until something sets
    // the outer size the window shows its stored client size, centred.
    Twips Left() const { return left_; }
    Twips Top() const { return top_; }
    Twips Width() const { return width_; }
    Twips Height() const { return height_; }
    bool hasOuterGeometry() const { return hasOuterGeometry_; }
    void setLeft(Twips value);
    void setTop(Twips value);
    void setWidth(Twips value);
    void setHeight(Twips value);

    // Stored description.
    std::string caption;
    Twips storedClientWidth, storedClientHeight;
    Rgb backColor;
    FrameStyle frame = FrameStyle::FixedSingle;
    bool maxButton = false;
    bool minButton = true;
    bool showInTaskbar = true;
    bool keyPreview = false;
    bool acceptsDrops = false;
    PicturePtr picture;

    // Event procedures.
    std::function<void()> onLoad;
    std::function<void(std::int16_t& keyAscii)> onKeyPress;
    std::function<void(const DropData&)> onDragDrop;       // on the form's own area
    std::function<void(Control&, const DropData&)> onControlDragDrop;

    // The event dispatch that a platform calls. An error that no trap caught
    // ends the procedure and goes to the untrapped-error handler, never further.
    void raiseLoad();
    void raiseClick(Control& control);
    void raiseMouseDown(Control& control, MouseButton button);
    void raiseKeyPress(std::int16_t keyAscii);
    void raiseDragDrop(Control* target, const DropData& data);
    void setUntrappedErrorHandler(UntrappedErrorHandler handler) { untrappedError_ = std::move(handler); }

    void setObserver(FormObserver* observer) { observer_ = observer; }
    void notify(const Control* control, Property property);

private:
    void dispatch(const std::function<void()>& procedure);

    std::string name_;
    std::vector<std::unique_ptr<Control>> controls_;
    Twips left_, top_, width_, height_;
    bool hasOuterGeometry_ = false;
    FormObserver* observer_ = nullptr;
    UntrappedErrorHandler untrappedError_;
};

}  // namespace quillorn
