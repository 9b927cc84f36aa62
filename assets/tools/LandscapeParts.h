#pragma once

#include <QPainterPath>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "Noise.h"
#include "Raster.h"

namespace quillorn::assets {

// Lambert term of a height field. Heights are in output pixels and the grid
// has `scale` samples per output pixel, so slopes come out per output pixel.
Field lambert(const Field& heights, float scale, Vec3 light, float ambient);
// How far each sample sits below its blurred surroundings: darkens clefts and
// gullies the way ambient occlusion would.
Field cavity(const Field& heights, float sigma);

// A cylindrical crenellated stone tower drawn from simple geometry; rows and
// columns in output pixels.
struct StoneTower {
    float centre;
    float radius;
    float merlonTop;
    float parapetTop;  // the bottom of the merlons
    float parapetBottom;
    float base;  // lowest row drawn; the ground in front hides the rest
    Rgb stone;
    Vec3 light;
    std::uint32_t seed;
    std::vector<std::array<float, 3>> windows;  // angle (radians), top row, bottom row

    std::optional<Rgb> colourAt(float x, float y) const;
};

// A straight piece of bark `width` thick, round at both ends.
QPainterPath limb(QPointF from, QPointF to, float width);
// Adds a bare branch of recursive forks to a tree's outline (which fills by
// the winding rule, so that limbs overlap without holes).
void addBranch(QPainterPath& tree, QPointF from, float angle, float length, float width, int depth,
               Sequence& sequence);

// How the scene above a horizon mirrors into calm water below it.
struct Water {
    float horizon;
    Rgb deep;   // the water's own colour where it reflects little
    Rgb glint;  // the light that ripple crests catch
    float reflectNear, reflectFar;
    float glintShare;  // how much of the glint the crests take
    float breakup;     // how far the ripples shift the reflection, in pixels near the viewer
    std::uint32_t seed;
};
// Fills `canvas` below the horizon with the rippled reflection of `above`
// (the finished scene at `scale` samples per pixel).
void addWater(Canvas& canvas, const Canvas& above, float scale, const Water& water);

}  // namespace quillorn::assets
