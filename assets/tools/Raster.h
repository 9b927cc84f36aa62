#pragma once

#include <QImage>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <concepts>
#include <initializer_list>
#include <type_traits>
#include <vector>

namespace quillorn::assets {

constexpr float kPi = 3.14159265358979f;

struct Rgb {
    float r = 0, g = 0, b = 0;
};
inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator-(Rgb a, Rgb b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Rgb operator*(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }

// A colour with its opacity, premultiplied: painting over it is then the same
// interpolation as over an opaque colour. An Rgb paints opaque.
struct Rgba {
    Rgb colour;
    float alpha = 0;
    Rgba() = default;
    Rgba(Rgb opaque) : colour(opaque), alpha(1) {}
    Rgba(Rgb premultiplied, float a) : colour(premultiplied), alpha(a) {}
};
inline Rgba operator+(Rgba a, Rgba b) { return {a.colour + b.colour, a.alpha + b.alpha}; }
inline Rgba operator-(Rgba a, Rgba b) { return {a.colour - b.colour, a.alpha - b.alpha}; }
inline Rgba operator*(Rgba a, float k) { return {a.colour * k, a.alpha * k}; }

inline constexpr float Rgb::* kChannels[3] = {&Rgb::r, &Rgb::g, &Rgb::b};

template <class T>
T lerp(T a, T b, float t) {
    return a + (b - a) * t;
}
inline float clamp01(float v) { return std::min(1.f, std::max(0.f, v)); }
inline float smoothstep(float edge0, float edge1, float x) {
    const float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

struct Vec3 {
    float x, y, z;
};
inline Vec3 normalize(Vec3 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / length, v.y / length, v.z / length};
}
inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A colour ramp: stops in rising order of t.
struct Stop {
    float t;
    Rgb colour;
};
Rgb ramp(std::initializer_list<Stop> stops, float t);

// A raster of samples, row by row; Field holds heights or masks, Canvas colours.
template <class T>
struct Grid {
    int width = 0, height = 0;
    std::vector<T> values;

    Grid() = default;
    Grid(int w, int h, T fill = {}) : width(w), height(h), values(std::size_t(w) * std::size_t(h), fill) {}
    T& at(int x, int y) { return values[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    const T& at(int x, int y) const { return values[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    // Clamped at the borders.
    T get(int x, int y) const { return at(std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1)); }
    // Bilinear; (x, y) in sample units with sample centres at +0.5.
    T sample(float x, float y) const {
        x -= 0.5f;
        y -= 0.5f;
        const float x0 = std::floor(x), y0 = std::floor(y);
        const int ix = int(x0), iy = int(y0);
        const float fx = x - x0, fy = y - y0;
        return lerp(lerp(get(ix, iy), get(ix + 1, iy), fx), lerp(get(ix, iy + 1), get(ix + 1, iy + 1), fx), fy);
    }
};
using Field = Grid<float>;
using Canvas = Grid<Rgb>;
using ClearCanvas = Grid<Rgba>;  // with a transparent ground

// Paints over `canvas` where `coverage` covers it, `opacity` times as
// strongly; `colourAt(x, y)` is the paint's colour at a sample (a gradient),
// or there is one colour. All compositing goes through here, in the
// generator's own arithmetic: QPainter's blending runs SIMD code that Qt
// picks by the CPU, and its rounding differs from one CPU to another.
template <class T, std::invocable<int, int> ColourAt>
void paintOver(Grid<T>& canvas, const Field& coverage, ColourAt colourAt, float opacity = 1) {
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            if (const float k = clamp01(coverage.at(x, y) * opacity); k > 0)
                canvas.at(x, y) = lerp(canvas.at(x, y), T(colourAt(x, y)), k);
}
template <class T>
void paintOver(Grid<T>& canvas, const Field& coverage, std::type_identity_t<T> colour, float opacity = 1) {
    paintOver(canvas, coverage, [&](int, int) { return colour; }, opacity);
}

// Calls f(sampleX, sampleY, x, y) for every sample of a grid rendered at `scale`
// samples per output pixel; x and y are in output pixels.
template <class F>
void forEachSample(int width, int height, float scale, F f) {
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) f(px, py, (float(px) + 0.5f) / scale, (float(py) + 0.5f) / scale);
}

// Three box passes: close enough to a Gaussian for height fields and glows.
void blur(Field& field, float sigma);
// Averages each k by k block into one pixel.
Canvas downsample(const Canvas& canvas, int k);

QImage toImage(const Canvas& canvas);
// Straight (not premultiplied) ARGB32, converted here rather than by Qt,
// whose conversion rounds differently from one CPU to another.
QImage toImage(const ClearCanvas& canvas);
Canvas fromImage(const QImage& image);
Rgb meanColour(const Canvas& canvas);
// A last per-channel gamma (keeps 0 and 255 fixed, so nothing clips) puts the
// picture's mean colour on `target`.
void matchMean(Canvas& canvas, Rgb target, const char* name);

QPainterPath polygonPath(std::initializer_list<QPointF> points);
// Antialiased coverage of a path given in output pixels, on a grid of `scale`
// samples per output pixel. QPainter fills opaque white on a transparent
// image, for which Qt takes the same plain code on every CPU: it draws
// coverage only, never colour.
Field rasterise(const QPainterPath& path, int width, int height, float scale);

// The smallest, over every pair of the 5 by 5 tiles, of the mean absolute
// difference of their pixels over the three channels: how well a player can
// tell every tile of a puzzle picture from every other.
double smallestTilePairDistance(const QImage& picture);

}  // namespace quillorn::assets
