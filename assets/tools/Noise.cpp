/*
 * Deterministic noise built on integer hashing: hash2 mixes a lattice point and seed into 32 bits,
 * noise uses it to pick one of 256 evenly spaced unit gradients at each cell corner and blends the
 * four with a quintic fade, and fbm and ridged sum octaves of it with a different seed per octave.
 * Sequence hashes a linear congruential state, and warpPoint and warpMask turn fbm into
 * displacements.
 */
#include "Noise.h"

#include <array>

namespace quillorn::assets {

namespace {

struct GradientTable {
    std::array<float, 512> directions{};
    GradientTable() {
        for (int i = 0; i < 256; ++i) {
            // The half-step offset starts the directions at pi/256, so none lies exactly along an
            // axis.
            const float angle = (float(i) + 0.5f) * (2 * kPi / 256.f);
            directions[std::size_t(2 * i)] = std::cos(angle);
            directions[std::size_t(2 * i + 1)] = std::sin(angle);
        }
    }
};
const GradientTable kGradients;

}  // namespace

std::uint32_t hash2(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B9u + 0x7F4A7C15u;
    h ^= std::uint32_t(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= std::uint32_t(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float hashUnit(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    // Keeps the top 24 bits, which a float holds exactly, so the largest result is (2^24 - 1) /
    // 2^24, just below 1.
    return float(hash2(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

float noise(float x, float y, std::uint32_t seed) {
    const float x0 = std::floor(x), y0 = std::floor(y);
    const auto ix = std::int32_t(x0), iy = std::int32_t(y0);
    const float fx = x - x0, fy = y - y0;
    auto gradient = [&](std::int32_t gx, std::int32_t gy, float dx, float dy) {
        // Bits 13 to 20 choose one of 256 directions, stored as interleaved cosine, sine pairs.
        const std::uint32_t k = (hash2(gx, gy, seed) >> 13) & 255u;
        return kGradients.directions[2 * k] * dx + kGradients.directions[2 * k + 1] * dy;
    };
    // The fade 6t^5 - 15t^4 + 10t^3 has zero slope and curvature at 0 and 1, so cells join
    // smoothly; fx = 0.5 gives u = 0.5.
    const float u = fx * fx * fx * (fx * (fx * 6 - 15) + 10);
    const float v = fy * fy * fy * (fy * (fy * 6 - 15) + 10);
    const float n00 = gradient(ix, iy, fx, fy);
    const float n10 = gradient(ix + 1, iy, fx - 1, fy);
    const float n01 = gradient(ix, iy + 1, fx, fy - 1);
    const float n11 = gradient(ix + 1, iy + 1, fx - 1, fy - 1);
    return 1.41f * lerp(lerp(n00, n10, u), lerp(n01, n11, u), v);
}

float fbm(float x, float y, std::uint32_t seed, int octaves, float gain) {
    // Dividing by the summed amplitudes keeps one octave's range: gain 0.5 over 3 octaves gives
    // norm 1.75. Octaves must be at least 1, or the result is 0 / 0.
    float sum = 0, amplitude = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * noise(x, y, seed + 1013u * std::uint32_t(i));
        norm += amplitude;
        amplitude *= gain;
        x = x * 2.03f + 17.3f;
        y = y * 2.03f - 9.1f;
    }
    return sum / norm;
}

float ridged(float x, float y, std::uint32_t seed, int octaves) {
    float sum = 0, amplitude = 1, norm = 0, weight = 1;
    for (int i = 0; i < octaves; ++i) {
        // 1 - |n| peaks where noise crosses zero and squaring narrows the crests; weighting by the
        // previous octave damps detail in valleys, so fine ridges sit on coarse ones.
        float n = 1 - std::fabs(noise(x, y, seed + 7919u * std::uint32_t(i)));
        n *= n;
        n *= weight;
        weight = clamp01(n * 1.6f);
        sum += n * amplitude;
        norm += amplitude;
        amplitude *= 0.5f;
        x = x * 2.07f + 3.7f;
        y = y * 2.07f + 11.9f;
    }
    return sum / norm;
}

float Sequence::next() {
    state_ = state_ * 1664525u + 1013904223u;
    return float(hash2(std::int32_t(state_), 0, 77u) >> 8) * (1.0f / 16777216.0f);
}

Warped warpPoint(float x, float y, float amplitude, float period, std::uint32_t seedX, std::uint32_t seedY,
                 float offset) {
    return {x + amplitude * fbm(x / period, y / period, seedX, 3),
            y + amplitude * fbm(x / period + offset, y / period, seedY, 3)};
}

Field warpMask(const Field& mask, float scale, float amplitude, float period, std::uint32_t seed) {
    Field out(mask.width, mask.height);
    forEachSample(mask.width, mask.height, scale, [&](int px, int py, float x, float y) {
        // x and y are in output units; multiplying the displaced point by `scale` reads the mask
        // in pixels. The y shift uses offset coordinates and seed + 1 so it differs from the x
        // shift.
        const float dx = amplitude * fbm(x / period, y / period, seed, 4);
        const float dy = amplitude * fbm(x / period + 31.7f, y / period - 12.3f, seed + 1, 4);
        out.at(px, py) = mask.sample((x + dx) * scale, (y + dy) * scale);
    });
    return out;
}

}  // namespace quillorn::assets
