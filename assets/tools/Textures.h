#pragma once

#include <QImage>

namespace quillorn::assets {

// The edge buttons' navy texture of fine diagonal streaks, 174 by 107.
QImage renderEdge();
// The help window's streaked violet sky lit from beyond its lower-left
// corner, 400 by 300.
QImage renderSky();

}  // namespace quillorn::assets
