/*
 * Cuts the clip's picture into a grid of equal cells, numbered row by row. A cell is handed out as
 * a new picture whose image shares the whole picture's pixels instead of copying them.
 */
#include "qt/QtPictureClip.h"

#include <memory>

#include "forms/RunTimeError.h"
#include "qt/QtPicture.h"

namespace quillorn {
namespace {

// A cell as a view of the whole picture's pixels; the view keeps the whole alive.
QImage cellView(const PicturePtr& whole, const QImage& pixels, int left, int top, int width, int height) {
    // Start of the cell: whole rows above it, then bytes per pixel across. At 32 bits, 400 bytes
    // per line, left 20 and top 10, that is 4000 + 80 = 4080 bytes in.
    const uchar* first = pixels.constBits() + top * pixels.bytesPerLine() + left * (pixels.depth() / 8);
    // This heap copy holds the whole picture until the cleanup function deletes it with the last
    // copy of the view, so a later setPicture cannot free pixels that a cell still shows.
    auto* keeper = new PicturePtr(whole);
    return QImage(
        first, width, height, pixels.bytesPerLine(), pixels.format(),
        [](void* kept) { delete static_cast<PicturePtr*>(kept); }, keeper);
}

}  // namespace

long QtPictureClip::CellWidth() const { return picture_ ? picture_->widthPixels() / kColumns : 0; }
long QtPictureClip::CellHeight() const { return picture_ ? picture_->heightPixels() / kRows : 0; }

PicturePtr QtPictureClip::GraphicCell(std::int16_t cell) const {
    if (cell < 0 || cell >= kRows * kColumns)
        throw RunTimeError(ErrorKind::SubscriptOutOfRange, "There is no such cell in the picture.");
    const int width = static_cast<int>(CellWidth());
    const int height = static_cast<int>(CellHeight());
    // Without a picture, or with one too small to give a cell a pixel, the cell is an empty
    // picture.
    if (width == 0 || height == 0) return std::make_shared<QtPicture>(QImage());
    const QImage& whole = imageOf(picture_);
    if (whole.isNull()) return std::make_shared<QtPicture>(QImage());
    // Row-major: cell % kColumns is the column and cell / kColumns the row.
    return std::make_shared<QtPicture>(
        cellView(picture_, whole, (cell % kColumns) * width, (cell / kColumns) * height, width, height));
}

}  // namespace quillorn
