#pragma once

#include <QImage>
#include <QString>
#include <optional>

#include "forms/Picture.h"

namespace quillorn {

// A picture object on Qt: an image in a format that paints fast. A stored picture, a PNG
// file or resource, is decoded when its pixels are first needed; its size comes from the header.
class QtPicture : public Picture {
public:
    explicit QtPicture(QImage image);
    explicit QtPicture(QString pngFile);
    int widthPixels() const override { return width_; }
    int heightPixels() const override { return height_; }
    const QImage& image() const;

private:
    QString file_;
    int width_ = 0;
    int height_ = 0;
    mutable std::optional<QImage> image_;
};

// The image of a picture object, or a null image for none.
const QImage& imageOf(const PicturePtr& picture);

}  // namespace quillorn
