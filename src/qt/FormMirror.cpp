#include "qt/FormMirror.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "qt/ControlWidgets.h"
#include "qt/QtPicture.h"
#include "qt/TwipsToPixels.h"
#include "qt/WindowFrame.h"

namespace quillorn {

FormMirror::FormMirror(Form& form, QWidget* parent) : QWidget(parent, Qt::Window), form_(form) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint;
    if (form.frame == FrameStyle::FixedDialog) flags |= Qt::Dialog;
    if (form.minButton) flags |= Qt::WindowMinimizeButtonHint;
    if (form.maxButton) flags |= Qt::WindowMaximizeButtonHint;
    if (!form.showInTaskbar) flags |= Qt::Tool;
    setWindowFlags(flags);
    setWindowTitle(QString::fromStdString(form.caption));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(form.acceptsDrops);
    if (parent) ownerMargins_ = frameMarginsOf(*parent->window());
    createWidgets();
    // The native window exists from the start, so that its size is fixed before it first maps.
    create();
    applyWindowGeometry();
    if (form.keyPreview) qApp->installEventFilter(this);
    qApp->installNativeEventFilter(this);
    form_.setObserver(this);
}

FormMirror::~FormMirror() {
    form_.setObserver(nullptr);
    qApp->removeNativeEventFilter(this);
    qApp->removeEventFilter(this);
}

QWidget* FormMirror::widgetOf(const Control& control) const {
    const auto found = widgets_.find(&control);
    return found == widgets_.end() ? nullptr : found->second;
}

void FormMirror::createWidgets() {
    // Tab visits every control that can take the focus, picture boxes too, in the stored order.
    std::vector<std::pair<int, QWidget*>> focusOrder;
    for (const auto& owned : form_.controls()) {
        Control& control = *owned;
        QWidget* widget = nullptr;
        switch (control.kind()) {
        case ControlKind::PictureBox:
            widget = new PictureBoxWidget(form_, control, this);
            focusOrder.emplace_back(control.tabIndex, widget);
            break;
        case ControlKind::CommandButton:
            widget = new CommandButtonWidget(form_, control, this);
            focusOrder.emplace_back(control.tabIndex, widget);
            break;
        case ControlKind::Label: widget = new LabelWidget(control, this); break;
        }
        widgets_[&control] = widget;
        widget->setToolTip(QString::fromStdString(control.toolTipText));
        applyControl(control, Property::Geometry);
        applyControl(control, Property::Visible);
    }
    // Stacking: the first control created lies on top.
    for (auto it = form_.controls().rbegin(); it != form_.controls().rend(); ++it) widgets_[it->get()]->raise();

    std::sort(focusOrder.begin(), focusOrder.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t k = 1; k < focusOrder.size(); ++k) setTabOrder(focusOrder[k - 1].second, focusOrder[k].second);
    if (!focusOrder.empty()) focusOrder.front().second->setFocus();
}

// The window's own size and place wait until the procedure that set them is over:
// the model sets them one at a time, the screen shows them together.
void FormMirror::changed(const Control* control, Property property) {
    if (control) {
        applyControl(*control, property);
        return;
    }
    if (windowGeometryPending_) return;
    windowGeometryPending_ = true;
    // Changes made outside an event procedure settle once control returns to the event loop.
    QMetaObject::invokeMethod(this, &FormMirror::settled, Qt::QueuedConnection);
}

void FormMirror::applyControl(const Control& control, Property property) {
    QWidget* widget = widgetOf(control);
    if (!widget) return;
    switch (property) {
    case Property::Geometry:
        widget->setGeometry(pixelRect(control.Left(), control.Top(), control.Width(), control.Height()));
        break;
    case Property::Visible: widget->setVisible(control.Visible()); break;
    case Property::Picture:
    case Property::Caption: widget->update(); break;
    }
}

// Until the window manager has framed the window, its owner's frame is the best guess.
QMargins FormMirror::frameMargins() const {
    const QMargins reported = frameMarginsOf(*this);
    return reported.isNull() ? ownerMargins_ : reported;
}

// The screen that the window stands on, or that its owner stands on before it shows.
QScreen* FormMirror::placementScreen() const {
    if (!isVisible() && parentWidget()) return parentWidget()->screen();
    return screen();
}

// The client area that the model asks for: its outer size and place less the frame,
// in the coordinates of the screen the window stands on. Without an outer size the
// stored client size, centred on that screen. Places beyond the screen are kept.
QRect FormMirror::modelClientRect(const QMargins& margins) const {
    const QScreen* where = placementScreen();
    const QRect area = where ? where->geometry() : QRect();
    if (form_.hasOuterGeometry()) {
        const QRect outer = pixelRect(form_.Left(), form_.Top(), form_.Width(), form_.Height());
        // A window of no size would be unmapped by the window system.
        return QRect(area.topLeft() + outer.topLeft() + QPoint(margins.left(), margins.top()),
                     QSize(std::max(1, outer.width() - margins.left() - margins.right()),
                           std::max(1, outer.height() - margins.top() - margins.bottom())));
    }
    const QSize client(pixelEdge(form_.storedClientWidth), pixelEdge(form_.storedClientHeight));
    const QSize outer = client.grownBy(margins);
    const QPoint corner(area.left() + (area.width() - outer.width()) / 2, area.top() + (area.height() - outer.height()) / 2);
    return QRect(corner + QPoint(margins.left(), margins.top()), client);
}

// One move-and-resize, so that the window system never shows a half-applied layout.
void FormMirror::applyWindowGeometry() {
    windowGeometryPending_ = false;
    const QMargins margins = frameMargins();
    appliedMargins_ = margins;
    const QRect client = modelClientRect(margins);
    const QWindow* native = windowHandle();
    if (client == geometry() && native->minimumSize() == client.size() && native->maximumSize() == client.size())
        return;
    fixSizeAt(client.size());
    setGeometry(client);
}

// The size limits go to the window system one at a time. Stepping through the larger
// and the smaller of the old and the new size keeps the minimum at or above the
// maximum after every step, so a window manager never sees a window it may resize
// (openbox would give it a resize handle and keep it). The widget itself has no
// limits, so that setGeometry is one change of the native window.
void FormMirror::fixSizeAt(QSize size) {
    QWindow* native = windowHandle();
    const QSize old = native->minimumSize() == native->maximumSize() ? native->minimumSize() : size;
    native->setMinimumSize(old.expandedTo(size));
    native->setMaximumSize(old.boundedTo(size));
    native->setMinimumSize(size);
    native->setMaximumSize(size);
}

// The window manager reports the frame it draws some time after the window first
// maps; the window then moves once so that its outer frame stands where the model says.
void FormMirror::followFrame() {
    if (frameMargins() != appliedMargins_) applyWindowGeometry();
}

bool FormMirror::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    // Followed once Qt has seen the event too, so that the window's own state is current.
    if (reportsNewFrame(eventType, message, *this))
        QMetaObject::invokeMethod(this, &FormMirror::followFrame, Qt::QueuedConnection);
    return false;
}

void FormMirror::settled() {
    if (windowGeometryPending_) applyWindowGeometry();
}

void FormMirror::settleAll() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* mirror = dynamic_cast<FormMirror*>(window)) mirror->settled();
}

// A first show places the window; a window restored by the user stays where it was.
void FormMirror::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) applyWindowGeometry();
}

// A move by the user changes no margin; a new frame is laid out again.
void FormMirror::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    followFrame();
}

// The form's colour, then its own picture from the top-left, unscaled and clipped.
void FormMirror::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(form_.backColor.red, form_.backColor.green, form_.backColor.blue));
    const QImage& image = imageOf(form_.picture);
    if (!image.isNull()) painter.drawImage(QPoint(0, 0), image);
}

void FormMirror::closeEvent(QCloseEvent* event) {
    event->accept();
    if (onClosed) onClosed();
}

// Key preview: every typed character reaches the form's key procedure before the
// control that has the focus.
bool FormMirror::eventFilter(QObject* watched, QEvent* event) {
    // A key that its first receiver ignores travels on to the parents: take it once.
    QWidget* receiver = QApplication::focusWidget() ? QApplication::focusWidget() : this;
    if (event->type() == QEvent::KeyPress && watched == receiver && receiver->window() == this) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (text.size() == 1 && text.front().unicode() < 0x8000)
            form_.raiseKeyPress(static_cast<std::int16_t>(text.front().unicode()));
    }
    return QWidget::eventFilter(watched, event);
}

void FormMirror::dragEnterEvent(QDragEnterEvent* event) { acceptDragEnter(*event); }
void FormMirror::dropEvent(QDropEvent* event) { deliverDrop(*this, form_, nullptr, *event); }

}  // namespace quillorn
