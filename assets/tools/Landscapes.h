#pragma once

#include <QImage>

namespace quillorn::assets {

// The two built-in puzzle pictures, 360 by 270.
QImage renderTower();
QImage renderCastle();

}  // namespace quillorn::assets
