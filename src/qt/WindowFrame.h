#pragma once

#include <QByteArray>
#include <QMargins>

class QWidget;

namespace quillorn {

// The frame that the window manager draws around a top-level window, as it reports it
// (_NET_FRAME_EXTENTS on X11): none before it has framed the window, and none without
// a window manager. On other platforms, the platform's own figure.
QMargins frameMarginsOf(const QWidget& window);

// Whether a native event tells of a new frame of this window.
bool reportsNewFrame(const QByteArray& eventType, const void* message, const QWidget& window);

}  // namespace quillorn
