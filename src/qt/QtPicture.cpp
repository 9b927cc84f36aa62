#include "qt/QtPicture.h"

#include <QImageReader>

namespace quillorn {
namespace {

QImage paintable(const QImage& image) {
    return image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                   : image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

QtPicture::QtPicture(QImage image)
    : width_(image.width()), height_(image.height()), image_(paintable(image)) {}

QtPicture::QtPicture(QString file) : file_(std::move(file)) {
    const QSize size = QImageReader(file_).size();
    width_ = std::max(size.width(), 0);
    height_ = std::max(size.height(), 0);
}

const QImage& QtPicture::image() const {
    if (!image_) image_ = paintable(QImage(file_));
    return *image_;
}

const QImage& imageOf(const PicturePtr& picture) {
    static const QImage none;
    const auto* qtPicture = dynamic_cast<const QtPicture*>(picture.get());
    return qtPicture ? qtPicture->image() : none;
}

}  // namespace quillorn
