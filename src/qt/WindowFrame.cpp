#include "qt/WindowFrame.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace quillorn {
namespace {

using Reply = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>;

xcb_connection_t* x11Connection() {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Asked of the X server once: an atom stays the same for as long as the server runs.
xcb_atom_t frameExtentsAtom(xcb_connection_t* connection) {
    static const xcb_atom_t atom = [connection] {
        static constexpr char kName[] = "_NET_FRAME_EXTENTS";
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }();
    return atom;
}

}  // namespace

// Read from the property itself: Qt falls back to walking the window tree while the
// property is missing, which gives sizes of nonsense for a window not yet framed.
QMargins frameMarginsOf(const QWidget& window) {
    const QWindow* native = window.windowHandle();
    if (!native) return {};
    xcb_connection_t* connection = x11Connection();
    if (!connection) return native->frameMargins();
    const Reply reply(xcb_get_property_reply(connection,
                                             xcb_get_property(connection, 0, static_cast<xcb_window_t>(native->winId()),
                                                              frameExtentsAtom(connection), XCB_ATOM_CARDINAL, 0, 4),
                                             nullptr),
                      &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) return {};
    // Left, right, top and bottom, in device pixels.
    const auto* extents = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    const double scale = native->devicePixelRatio();
    const auto logical = [scale](std::uint32_t pixels) { return static_cast<int>(std::lround(pixels / scale)); };
    return QMargins(logical(extents[0]), logical(extents[2]), logical(extents[1]), logical(extents[3]));
}

bool reportsNewFrame(const QByteArray& eventType, const void* message, const QWidget& window) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
    return change->window == window.internalWinId() && change->atom == frameExtentsAtom(x11Connection());
}

}  // namespace quillorn
