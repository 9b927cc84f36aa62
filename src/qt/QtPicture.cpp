#include "qt/QtPicture.h"

#include <QImageReader>

namespace quillorn {
namespace {

// Stored pictures are PNG files: named so, the reader does not load every image format
// plugin to ask which one knows the file.
void readAsPng(QImageReader& reader) {
    reader.setFormat("png");
    reader.setAutoDetectImageFormat(false);
}

QImage paintable(const QImage& image) {
    return image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                   : image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

QtPicture::QtPicture(QImage image)
    : width_(image.width()), height_(image.height()), image_(paintable(image)) {}

QtPicture::QtPicture(QString pngFile) : file_(std::move(pngFile)) {
    QImageReader reader(file_);
    readAsPng(reader);
    const QSize size = reader.size();
    width_ = std::max(size.width(), 0);
    height_ = std::max(size.height(), 0);
}

const QImage& QtPicture::image() const {
    if (!image_) {
        QImageReader reader(file_);
        readAsPng(reader);
        image_ = paintable(reader.read());
    }
    return *image_;
}

const QImage& imageOf(const PicturePtr& picture) {
    static const QImage none;
    const auto* qtPicture = dynamic_cast<const QtPicture*>(picture.get());
    return qtPicture ? qtPicture->image() : none;
}

}  // namespace quillorn
