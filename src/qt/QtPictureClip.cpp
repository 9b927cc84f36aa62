#include "qt/QtPictureClip.h"

#include <memory>

#include "forms/RunTimeError.h"
#include "qt/QtPicture.h"

namespace quillorn {

long QtPictureClip::CellWidth() const { return picture_ ? picture_->widthPixels() / kColumns : 0; }
long QtPictureClip::CellHeight() const { return picture_ ? picture_->heightPixels() / kRows : 0; }

PicturePtr QtPictureClip::GraphicCell(std::int16_t cell) const {
    if (cell < 0 || cell >= kRows * kColumns)
        throw RunTimeError(ErrorKind::SubscriptOutOfRange, "There is no such cell in the picture.");
    const int width = static_cast<int>(CellWidth());
    const int height = static_cast<int>(CellHeight());
    if (width == 0 || height == 0) return std::make_shared<QtPicture>(QImage());
    const QImage& whole = imageOf(picture_);
    return std::make_shared<QtPicture>(whole.copy((cell % kColumns) * width, (cell / kColumns) * height, width, height));
}

}  // namespace quillorn
