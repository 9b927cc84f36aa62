#include "qt/QtPicture.h"

namespace quillorn {

QtPicture::QtPicture(QImage image)
    : image_(image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                     : image.convertToFormat(QImage::Format_RGB32)) {}

const QImage& imageOf(const PicturePtr& picture) {
    static const QImage none;
    const auto* qtPicture = dynamic_cast<const QtPicture*>(picture.get());
    return qtPicture ? qtPicture->image() : none;
}

}  // namespace quillorn
