/*
 * Stores one control's properties and forwards each change to its owning form, which relays it to
 * the form's observer. Every setter assigns first and notifies second, so an observer that reads
 * the control back during the notice already sees the new value.
 */
#include "Control.h"

#include "Form.h"

namespace quillorn {

Control::Control(Form& form, ControlKind kind, std::string name, int index)
    : form_(form), kind_(kind), name_(std::move(name)), index_(index) {}

void Control::setLeft(Twips value) { left_ = value; changed(Property::Geometry); }
void Control::setTop(Twips value) { top_ = value; changed(Property::Geometry); }
void Control::setWidth(Twips value) { width_ = value; changed(Property::Geometry); }
void Control::setHeight(Twips value) { height_ = value; changed(Property::Geometry); }
void Control::setVisible(bool value) { visible_ = value; changed(Property::Visible); }
void Control::setPicture(PicturePtr value) { picture_ = std::move(value); changed(Property::Picture); }
void Control::setCaption(std::string value) { caption_ = std::move(value); changed(Property::Caption); }

// All four edges are assigned before a single Geometry notice, so an observer never sees a
// half-moved control and gets one change instead of four.
void Control::setBounds(Twips left, Twips top, Twips width, Twips height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    changed(Property::Geometry);
}

void Control::changed(Property property) { form_.notify(this, property); }

}  // namespace quillorn
