#pragma once

#include <functional>
#include <string>

#include "Look.h"
#include "Picture.h"
#include "Twips.h"

namespace quillorn {

class Form;

enum class ControlKind { PictureBox, CommandButton, Label };
// Left, Top, Width and Height are one property to a mirror: any of them moves the control.
enum class Property { Geometry, Visible, Picture, Caption };
enum class MouseButton { Left, Right, Middle };

// One control of a window model. It reports exactly the value last set and tells
// its form of every change, so a mirror on screen can follow.
class Control {
public:
    Control(Form& form, ControlKind kind, std::string name, int index);
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    ControlKind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    int index() const { return index_; }  // -1 outside a control array

    Twips Left() const { return left_; }
    Twips Top() const { return top_; }
    Twips Width() const { return width_; }
    Twips Height() const { return height_; }
    bool Visible() const { return visible_; }
    const PicturePtr& Picture() const { return picture_; }
    const std::string& Caption() const { return caption_; }

    void setLeft(Twips value);
    void setTop(Twips value);
    void setWidth(Twips value);
    void setHeight(Twips value);
    void setVisible(bool value);
    void setPicture(PicturePtr value);
    void setCaption(std::string value);
    void setBounds(Twips left, Twips top, Twips width, Twips height);

    // Stored description, set once when the window is created.
    Look look;
    std::string toolTipText;
    int tabIndex = 0;
    bool acceptsDrops = false;

    // Event procedures bound by the window that owns the control.
    std::function<void()> onClick;
    std::function<void(MouseButton)> onMouseDown;

private:
    void changed(Property property);

    Form& form_;
    ControlKind kind_;
    std::string name_;
    int index_;
    Twips left_, top_, width_, height_;
    bool visible_ = true;
    PicturePtr picture_;
    std::string caption_;
};

}  // namespace quillorn
