#pragma once

#include <QRect>
#include <cmath>

#include "forms/Twips.h"

namespace quillorn {

// One rule for every place on screen: an edge at t twips lies at the nearest whole
// pixel. A rectangle is mapped by its edges, so controls that touch in twips touch
// on screen, with no gap or overlap, at any size.
inline int pixelEdge(Twips t) { return static_cast<int>(std::floor(t.value() / kTwipsPerPixel + 0.5f)); }

inline QRect pixelRect(Twips left, Twips top, Twips width, Twips height) {
    const int x = pixelEdge(left);
    const int y = pixelEdge(top);
    return QRect(x, y, pixelEdge(left + width) - x, pixelEdge(top + height) - y);
}

inline Twips twipsFromPixels(int pixels) { return Twips(static_cast<float>(pixels) * kTwipsPerPixel); }

}  // namespace quillorn
