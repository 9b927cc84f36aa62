#pragma once

#include <cstdint>

#include "Raster.h"

namespace quillorn::assets {

// All randomness comes from integer hashes with fixed seeds, never from the
// standard library's distributions, whose output differs between libraries.
std::uint32_t hash2(std::int32_t x, std::int32_t y, std::uint32_t seed);
// A hash in [0, 1).
float hashUnit(std::int32_t x, std::int32_t y, std::uint32_t seed);

// Gradient noise, roughly in [-1, 1].
float noise(float x, float y, std::uint32_t seed);
// Fractal sum of noise, typically within [-0.6, 0.6].
float fbm(float x, float y, std::uint32_t seed, int octaves, float gain = 0.5f);
// Ridged multifractal in [0, 1]: sharp crests where the noise crosses zero,
// which read as eroded rock ridges.
float ridged(float x, float y, std::uint32_t seed, int octaves);

// A small sequence of numbers in [0, 1) for branches and stars.
class Sequence {
public:
    explicit Sequence(std::uint32_t seed) : state_(seed) {}
    float next();
    float range(float low, float high) { return low + (high - low) * next(); }

private:
    std::uint32_t state_;
};

// (x, y) displaced by up to about `amplitude` through fractal noise of
// `period`; `seedX` and `seedY` drive the two directions, the second read
// `offset` periods further along.
struct Warped {
    float x, y;
};
Warped warpPoint(float x, float y, float amplitude, float period, std::uint32_t seedX, std::uint32_t seedY, float offset);

// Roughens a smooth outline into a rocky one by sampling it through a noise
// displacement (a domain warp) of `amplitude` output pixels.
Field warpMask(const Field& mask, float scale, float amplitude, float period, std::uint32_t seed);

}  // namespace quillorn::assets
