#pragma once

#include <cstdint>

#include "forms/Picture.h"

namespace quillorn {

// Holds one picture and cuts it into a grid of 5 rows by 5 columns; cell n lies in
// row n / 5 and column n % 5. The window copies no pixels: every tile picture comes from here.
class PictureClip {
public:
    static constexpr int kRows = 5;
    static constexpr int kColumns = 5;

    virtual ~PictureClip() = default;
    virtual void setPicture(PicturePtr picture) = 0;
    virtual PicturePtr picture() const = 0;
    virtual long CellWidth() const = 0;   // pixels
    virtual long CellHeight() const = 0;  // pixels
    virtual PicturePtr GraphicCell(std::int16_t cell) const = 0;
};

}  // namespace quillorn
