#pragma once

#include "platform/PictureClip.h"

namespace quillorn {

// Cells are whole fifths of the picture, rounded down: the rightmost columns and
// bottom rows that 5 does not divide belong to no cell. A picture under 5 pixels
// wide or high gives empty cells.
class QtPictureClip : public PictureClip {
public:
    void setPicture(PicturePtr picture) override { picture_ = std::move(picture); }
    PicturePtr picture() const override { return picture_; }
    long CellWidth() const override;
    long CellHeight() const override;
    PicturePtr GraphicCell(std::int16_t cell) const override;

private:
    PicturePtr picture_;
};

}  // namespace quillorn
