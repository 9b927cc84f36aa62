#pragma once

#include <QAbstractButton>
#include <QWidget>

#include "forms/Control.h"
#include "forms/Form.h"

class QDragEnterEvent;
class QDropEvent;

namespace quillorn {

// Widgets that draw one control of a window model by the drawing rules of its
// kind, and hand its mouse, key and drop input to the model's event dispatch.

// Shared drop handling: local file URLs become absolute paths, anything else an
// empty name; a drag of plain text carries no file name. The drop runs after the drag ends,
// so a message box it shows never holds the drag source waiting.
void acceptDragEnter(QDragEnterEvent& event);
void deliverDrop(QWidget& receiver, Form& form, Control* target, QDropEvent& event);

class PictureBoxWidget : public QWidget {
public:
    PictureBoxWidget(Form& form, Control& control, QWidget* parent);
    Control& control() const { return control_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    Form& form_;
    Control& control_;
};

class CommandButtonWidget : public QAbstractButton {
public:
    CommandButtonWidget(Form& form, Control& control, QWidget* parent);
    Control& control() const { return control_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Form& form_;
    Control& control_;
};

class LabelWidget : public QWidget {
public:
    LabelWidget(Control& control, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Control& control_;
};

}  // namespace quillorn
