#pragma once

#include <QImage>

#include "forms/Picture.h"

namespace quillorn {

// A picture object on Qt: an image in a format that paints fast.
class QtPicture : public Picture {
public:
    explicit QtPicture(QImage image);
    int widthPixels() const override { return image_.width(); }
    int heightPixels() const override { return image_.height(); }
    const QImage& image() const { return image_; }

private:
    QImage image_;
};

// The image of a picture object, or a null image for none.
const QImage& imageOf(const PicturePtr& picture);

}  // namespace quillorn
