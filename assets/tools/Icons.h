#pragma once

#include <QImage>
#include <QString>

#include <vector>

namespace quillorn::assets {

// The program icon: a white window sheet at a slant with a cyan title strip,
// a black outline, a silver edge and a dark grey shadow, on a transparent
// ground.

// 32 by 32 in the classic sixteen colours, or in black and white when `mono`.
QImage drawIcon32(bool mono);
// 16 by 16 in the sixteen colours, drawn pixel by pixel for its size.
QImage drawIcon16();
// Full colour with soft edges, for the desktop's larger sizes.
QImage drawLargeIcon(int size);

// Joins the images into one Windows icon file.
bool writeIco(const QString& path, const std::vector<QImage>& images);

}  // namespace quillorn::assets
