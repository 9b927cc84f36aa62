#include "qt/ControlWidgets.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionButton>
#include <QTimer>
#include <cmath>

#include "qt/QtLook.h"
#include "qt/QtPicture.h"
#include "qt/UriList.h"

namespace quillorn {
namespace {

void drawSunkenBorder(QPainter& painter, const QRect& rect, const QPalette& palette) {
    const QRect r = rect.adjusted(0, 0, -1, -1);
    painter.setPen(palette.color(QPalette::Mid));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(palette.color(QPalette::Light));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
    painter.setPen(palette.color(QPalette::Shadow));
    painter.drawLine(r.topLeft() + QPoint(1, 1), r.topRight() + QPoint(-1, 1));
    painter.drawLine(r.topLeft() + QPoint(1, 1), r.bottomLeft() + QPoint(1, -1));
}

void drawRaisedBevel(QPainter& painter, const QRect& rect, const QPalette& palette, bool down) {
    const QRect r = rect.adjusted(0, 0, -1, -1);
    painter.setPen(down ? palette.color(QPalette::Shadow) : palette.color(QPalette::Light));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(down ? palette.color(QPalette::Light) : palette.color(QPalette::Shadow));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

int borderWidth(BorderStyle border) {
    switch (border) {
    case BorderStyle::None: return 0;
    case BorderStyle::FlatSingle: return 1;
    case BorderStyle::Sunken3D: return 2;
    }
    return 0;
}

// At a fractional display scale a widget's edges fall inside device pixels. A picture
// that exactly fills its box is stretched over every device pixel that the box touches,
// so that neighbouring tiles meet without a line of background between them.
QRectF coverDevicePixels(const QPainter& painter, const QRect& logical) {
    const QTransform toDevice = painter.deviceTransform();
    const QRectF device = toDevice.mapRect(QRectF(logical));
    const QRectF whole(QPointF(std::floor(device.left()), std::floor(device.top())),
                       QPointF(std::ceil(device.right()), std::ceil(device.bottom())));
    return toDevice.inverted().mapRect(whole);
}

MouseButton toMouseButton(Qt::MouseButton button) {
    if (button == Qt::RightButton) return MouseButton::Right;
    if (button == Qt::MiddleButton) return MouseButton::Middle;
    return MouseButton::Left;
}

}  // namespace

void acceptDragEnter(QDragEnterEvent& event) {
    if (event.mimeData()->hasUrls() || event.mimeData()->hasText()) event.acceptProposedAction();
}

// The URI list is read as bytes: a file name need not be UTF-8. One drop at a
// time: a drop delivered while another still runs is dropped.
void deliverDrop(QWidget& receiver, Form& form, Control* target, QDropEvent& event) {
    static bool dropRunning = false;
    const QByteArray uriList = event.mimeData()->data(QStringLiteral("text/uri-list"));
    const DropData data{namesFromUriList(std::string_view(uriList.constData(), uriList.size()))};
    event.acceptProposedAction();
    QTimer::singleShot(0, &receiver, [&form, target, data] {
        if (dropRunning) return;
        dropRunning = true;
        form.raiseDragDrop(target, data);
        dropRunning = false;
    });
}

PictureBoxWidget::PictureBoxWidget(Form& form, Control& control, QWidget* parent)
    : QWidget(parent), form_(form), control_(control) {
    // Reached by Tab like any control, but a click on a picture leaves the focus where it is.
    setFocusPolicy(Qt::TabFocus);
    setAcceptDrops(control.acceptsDrops);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The picture at its own size from the inner top-left corner, clipped, on the
// background colour; never scaled.
void PictureBoxWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int inset = borderWidth(control_.look.border);
    painter.fillRect(rect(), resolveColor(control_.look.background, palette(), QPalette::Button));
    const QImage& image = imageOf(control_.Picture());
    const QRect inner = rect().adjusted(inset, inset, -inset, -inset);
    if (!image.isNull() && inner.isValid()) {
        painter.setClipRect(inner);
        if (image.size() == inner.size()) painter.drawImage(coverDevicePixels(painter, inner), image);
        else painter.drawImage(inner.topLeft(), image);
        painter.setClipping(false);
    }
    if (control_.look.border == BorderStyle::FlatSingle) {
        painter.setPen(resolveColor(control_.look.foreground, palette(), QPalette::WindowText));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    } else if (control_.look.border == BorderStyle::Sunken3D) {
        drawSunkenBorder(painter, rect(), palette());
    }
}

void PictureBoxWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) form_.raiseClick(control_);
}

void PictureBoxWidget::dragEnterEvent(QDragEnterEvent* event) { acceptDragEnter(*event); }
void PictureBoxWidget::dropEvent(QDropEvent* event) { deliverDrop(*this, form_, &control_, *event); }

CommandButtonWidget::CommandButtonWidget(Form& form, Control& control, QWidget* parent)
    : QAbstractButton(parent), form_(form), control_(control) {
    setFocusPolicy(Qt::StrongFocus);
    setText(QString::fromStdString(control.Caption()));
    setFont(toQFont(control.look.font));
    connect(this, &QAbstractButton::clicked, this, [this] { form_.raiseClick(control_); });
}

// A graphical button shows its picture centred on the face, unscaled and clipped;
// a plain one is a standard push button with its caption.
void CommandButtonWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QImage& image = imageOf(control_.Picture());
    if (image.isNull()) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.text = text();
        if (isDown()) option.state |= QStyle::State_Sunken;
        if (hasFocus()) option.state |= QStyle::State_HasFocus;
        style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
        return;
    }
    painter.fillRect(rect(), resolveColor(control_.look.background, palette(), QPalette::Button));
    const QRect face = rect().adjusted(1, 1, -1, -1);
    const QPoint shift = isDown() ? QPoint(1, 1) : QPoint(0, 0);
    const QPoint corner = face.topLeft() + QPoint((face.width() - image.width()) / 2, (face.height() - image.height()) / 2);
    painter.setClipRect(face);
    painter.drawImage(corner + shift, image);
    painter.setClipping(false);
    drawRaisedBevel(painter, rect(), palette(), isDown());
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

// Every mouse button raises the press; only a left press released over the
// button goes on to a click.
void CommandButtonWidget::mousePressEvent(QMouseEvent* event) {
    QPointer<CommandButtonWidget> alive(this);
    form_.raiseMouseDown(control_, toMouseButton(event->button()));
    if (alive) QAbstractButton::mousePressEvent(event);
}

void CommandButtonWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

LabelWidget::LabelWidget(Control& control, QWidget* parent) : QWidget(parent), control_(control) {
    setFont(toQFont(control.look.font));
}

// Wrapped at blanks to the label's width, drawn from its top-left, clipped to it.
void LabelWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const Look& look = control_.look;
    if (!look.transparentBackground)
        painter.fillRect(rect(), resolveColor(look.background, palette(), QPalette::Button));
    int inset = 0;
    if (look.border == BorderStyle::FlatSingle) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        inset = 1;
    }
    painter.setPen(resolveColor(look.foreground, palette(), QPalette::ButtonText));
    const int alignment = (look.alignment == TextAlignment::Center ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop;
    painter.drawText(rect().adjusted(inset, inset, -inset, -inset), alignment | Qt::TextWordWrap,
                     QString::fromStdString(control_.Caption()));
}

}  // namespace quillorn
