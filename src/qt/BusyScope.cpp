/*
 * While a BusyScope lives, an application-wide event filter swallows user input and close
 * requests. In a GUI application it also shows a busy cursor. The destructor restores the cursor
 * and removes the filter. A QCoreApplication instance must exist for the scope's whole life.
 */
#include "qt/BusyScope.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>

namespace quillorn {

// gui_ is false for a non-GUI application, which skips both cursor calls.
BusyScope::BusyScope() : gui_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    QCoreApplication::instance()->installEventFilter(this);
    if (gui_) QGuiApplication::setOverrideCursor(Qt::BusyCursor);
}

BusyScope::~BusyScope() {
    if (gui_) QGuiApplication::restoreOverrideCursor();
    QCoreApplication::instance()->removeEventFilter(this);
}

// Returning true stops these input, drag, touch and close events. Everything else, such as
// painting and timers, passes on.
bool BusyScope::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::InputMethod:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

}  // namespace quillorn
