#pragma once

#include <QAbstractNativeEventFilter>
#include <QWidget>
#include <functional>
#include <map>

#include "forms/Form.h"

namespace quillorn {

// The frame that the window manager draws around a window: none until it has framed it.
QMargins frameMarginsOf(const QWidget& window);

// Shows a window model on screen and follows every change to it: one widget per
// control, stacked as the model stacks them (the first created on top), placed by
// one twips-to-pixels rule, with the model's outer size less the frame margins
// that the window system reports as the client size. The window is of fixed size
// at every moment: no window manager ever sees one that it may resize.
class FormMirror : public QWidget, public FormObserver, private QAbstractNativeEventFilter {
public:
    // A window with an owner takes the owner's frame as its own until the window
    // manager reports the real one, so that it first shows where it belongs.
    explicit FormMirror(Form& form, QWidget* parent = nullptr);
    ~FormMirror() override;

    Form& form() const { return form_; }
    QWidget* widgetOf(const Control& control) const;

    // Runs when the user closes the window by its title bar or the window system.
    std::function<void()> onClosed;

    void changed(const Control* control, Property property) override;
    void settled() override;
    // Applies what every window's model has set so far, as before a message box opens.
    static void settleAll();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void createWidgets();
    void applyControl(const Control& control, Property property);
    void applyWindowGeometry();
    void fixSizeAt(QSize size);
    void followFrame();
    QScreen* placementScreen() const;
    QRect modelClientRect(const QMargins& margins) const;
    QMargins frameMargins() const;

    Form& form_;
    std::map<const Control*, QWidget*> widgets_;
    QMargins ownerMargins_;
    QMargins appliedMargins_;
    bool windowGeometryPending_ = false;
};

}  // namespace quillorn
