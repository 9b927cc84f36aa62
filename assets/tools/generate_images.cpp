// Draws every picture Quillorn ships: the two puzzle landscapes, the title
// card, the wooden button words, the frame texture, the sky backdrop and the
// program icon.
//
// Usage: generate_images OUT_DIR BRUSH_FONT SCRIPT_FONT
//   OUT_DIR      folder that receives the PNG and ICO files
//   BRUSH_FONT   Kaushan Script (title, button words)
//   SCRIPT_FONT  Dancing Script Bold (title credits)
//
// Output is deterministic: all randomness comes from integer hashes with fixed
// seeds, never from <random> distributions (those differ between standard
// libraries), so a rerun on the same toolchain reproduces the files.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr float kPi = 3.14159265358979f;

// ---------------------------------------------------------------------------
// Small maths
// ---------------------------------------------------------------------------

struct Rgb {
    // Used both for colours in 0 to 255 levels and for per-channel gains around 1; nothing clamps
    // a value until to8 turns it into a byte.
    float r = 0, g = 0, b = 0;
};
inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator-(Rgb a, Rgb b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Rgb operator*(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
// Not clamped: t outside 0..1 extrapolates past a or b.
inline Rgb mix(Rgb a, Rgb b, float t) { return a + (b - a) * t; }

// Member pointers let loops treat r, g and b alike through p.*ch.
float Rgb::*const kChannels[3] = {&Rgb::r, &Rgb::g, &Rgb::b};

inline float clampf(float v, float lo, float hi) { return std::min(hi, std::max(lo, v)); }
inline float clamp01(float v) { return clampf(v, 0.f, 1.f); }
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float smoothstep(float e0, float e1, float x)
{
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

struct Vec3 {
    float x, y, z;
};
inline Vec3 normalize(Vec3 v)
{
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / l, v.y / l, v.z / l};
}
inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

struct Stop {
    float t;
    Rgb c;
};
Rgb ramp(const std::vector<Stop> &stops, float t)
{
    if (t <= stops.front().t)
        return stops.front().c;
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].t) {
            const float f = (t - stops[i - 1].t) / (stops[i].t - stops[i - 1].t);
            return mix(stops[i - 1].c, stops[i].c, f);
        }
    }
    return stops.back().c;
}

// ---------------------------------------------------------------------------
// Noise
// ---------------------------------------------------------------------------

inline uint32_t hash2(int32_t x, int32_t y, uint32_t seed)
{
    // Unsigned 32-bit arithmetic wraps by the language's rules, and negative x and y convert
    // modulo 2^32, so the same inputs give the same hash on any platform.
    uint32_t h = seed * 0x9E3779B9u + 0x7F4A7C15u;
    h ^= uint32_t(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= uint32_t(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

inline float hashUnit(int32_t x, int32_t y, uint32_t seed)
{
    // The top 24 bits fit a float's mantissa exactly, so the result lies in [0, 1) and never
    // reaches 1.
    return float(hash2(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

// The table holds 256 unit gradient directions, evenly spaced around the circle and offset by half
// a step, stored interleaved as cos, sin.
struct GradTable {
    std::array<float, 512> v{};
    GradTable()
    {
        for (int i = 0; i < 256; ++i) {
            const float a = (float(i) + 0.5f) * (2 * kPi / 256.f);
            v[2 * i] = std::cos(a);
            v[2 * i + 1] = std::sin(a);
        }
    }
};
const GradTable kGrad;

// Gradient noise, roughly in [-1, 1].
float noise(float x, float y, uint32_t seed)
{
    const float fx0 = std::floor(x), fy0 = std::floor(y);
    const auto ix = int32_t(fx0), iy = int32_t(fy0);
    const float fx = x - fx0, fy = y - fy0;
    auto grad = [&](int32_t gx, int32_t gy, float dx, float dy) {
        // Bits 13 to 20 of the lattice point's hash pick one of the 256 directions.
        const uint32_t k = (hash2(gx, gy, seed) >> 13) & 255u;
        return kGrad.v[2 * k] * dx + kGrad.v[2 * k + 1] * dy;
    };
    // The quintic fade 6t^5 - 15t^4 + 10t^3 has zero first and second derivatives at 0 and 1, so
    // cell borders leave no visible crease.
    const float u = fx * fx * fx * (fx * (fx * 6 - 15) + 10);
    const float v = fy * fy * fy * (fy * (fy * 6 - 15) + 10);
    const float n00 = grad(ix, iy, fx, fy);
    const float n10 = grad(ix + 1, iy, fx - 1, fy);
    const float n01 = grad(ix, iy + 1, fx, fy - 1);
    const float n11 = grad(ix + 1, iy + 1, fx - 1, fy - 1);
    return 1.41f * lerp(lerp(n00, n10, u), lerp(n01, n11, u), v);
}

// Fractal sum, normalised so its typical range is about [-0.6, 0.6].
float fbm(float x, float y, uint32_t seed, int octaves, float gain = 0.5f)
{
    // Each octave uses its own seed (seed + 1013 i), about twice the frequency and `gain` times
    // the amplitude. The sum is divided by the total amplitude, so with gain 0.5 and 3 octaves the
    // weights 1, 0.5 and 0.25 are divided by 1.75. The offsets shift each octave's lattice away
    // from the previous one's.
    float sum = 0, amp = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * noise(x, y, seed + 1013u * uint32_t(i));
        norm += amp;
        amp *= gain;
        x = x * 2.03f + 17.3f;
        y = y * 2.03f - 9.1f;
    }
    return sum / norm;
}

// Ridged multifractal in [0, 1]: sharp crests where the noise crosses zero,
// which reads as eroded rock ridges.
float ridged(float x, float y, uint32_t seed, int octaves)
{
    // 1 - |n|, squared, peaks where the noise crosses zero. The weight carries each octave's value
    // into the next, so finer detail grows mainly on existing crests: a first-octave value of 0.9
    // leaves the next at full weight (1.44 clamped to 1), while 0.3 scales it by 0.48.
    float sum = 0, amp = 1, norm = 0, weight = 1;
    for (int i = 0; i < octaves; ++i) {
        float n = 1 - std::fabs(noise(x, y, seed + 7919u * uint32_t(i)));
        n *= n;
        n *= weight;
        weight = clamp01(n * 1.6f);
        sum += n * amp;
        norm += amp;
        amp *= 0.5f;
        x = x * 2.07f + 3.7f;
        y = y * 2.07f + 11.9f;
    }
    return sum / norm;
}

// Small deterministic generator for tree branches and star positions.
struct Rng {
    // Each call takes one linear congruential step and then scrambles the state through hash2. The
    // sequence depends only on the seed and the number of draws, so adding or reordering a draw
    // changes every value after it.
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed) {}
    float next()
    {
        s = s * 1664525u + 1013904223u;
        return float(hash2(int32_t(s), 0, 77u) >> 8) * (1.0f / 16777216.0f);
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }
};

// ---------------------------------------------------------------------------
// Raster containers
// ---------------------------------------------------------------------------

struct Field {
    // The samples are stored row-major. at() is unchecked, while get() clamps to the border
    // sample.
    int w = 0, h = 0;
    std::vector<float> v;
    Field() = default;
    Field(int w_, int h_, float fill = 0) : w(w_), h(h_), v(size_t(w_) * size_t(h_), fill) {}
    float &at(int x, int y) { return v[size_t(y) * size_t(w) + size_t(x)]; }
    float at(int x, int y) const { return v[size_t(y) * size_t(w) + size_t(x)]; }
    float get(int x, int y) const
    {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return v[size_t(y) * size_t(w) + size_t(x)];
    }
    // Bilinear sample; (x, y) in sample units with sample centres at +0.5.
    float sample(float x, float y) const
    {
        // Shifting by half a sample puts sample centres on integers. For example, sample(0.5, 0.5)
        // returns sample (0, 0) exactly, and sample(1.0, 0.5) returns the average of samples 0 and
        // 1.
        x -= 0.5f;
        y -= 0.5f;
        const float fx0 = std::floor(x), fy0 = std::floor(y);
        const int ix = int(fx0), iy = int(fy0);
        const float fx = x - fx0, fy = y - fy0;
        return lerp(lerp(get(ix, iy), get(ix + 1, iy), fx), lerp(get(ix, iy + 1), get(ix + 1, iy + 1), fx), fy);
    }
};

// The same row-major layout and sampling rules as Field, with a colour per sample.
struct Canvas {
    int w = 0, h = 0;
    std::vector<Rgb> p;
    Canvas() = default;
    Canvas(int w_, int h_, Rgb fill = {}) : w(w_), h(h_), p(size_t(w_) * size_t(h_), fill) {}
    Rgb &at(int x, int y) { return p[size_t(y) * size_t(w) + size_t(x)]; }
    const Rgb &at(int x, int y) const { return p[size_t(y) * size_t(w) + size_t(x)]; }
    Rgb get(int x, int y) const
    {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return p[size_t(y) * size_t(w) + size_t(x)];
    }
    Rgb sample(float x, float y) const
    {
        x -= 0.5f;
        y -= 0.5f;
        const float fx0 = std::floor(x), fy0 = std::floor(y);
        const int ix = int(fx0), iy = int(fy0);
        const float fx = x - fx0, fy = y - fy0;
        return mix(mix(get(ix, iy), get(ix + 1, iy), fx), mix(get(ix, iy + 1), get(ix + 1, iy + 1), fx), fy);
    }
};

// Calls f(x, y) with output-pixel coordinates of every sample centre of a
// canvas rendered at `scale` samples per output pixel.
template <class F>
void forEachSample(int w, int h, float scale, F f)
{
    // (px, py) index the sample and (x, y) give its centre in output pixels. At scale 2, for
    // example, px = 3 gives x = 1.75.
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px)
            f(px, py, (float(px) + 0.5f) / scale, (float(py) + 0.5f) / scale);
}

// One box-blur pass along a line with clamped ends.
void boxLine(const float *src, float *dst, int n, int stride, int r)
{
    // Prefix sums over the line, extended by r clamped samples at each end, make every window sum
    // one subtraction whatever r is; doubles keep long sums accurate. For example, with r = 1 and
    // src a, b, c the extended line is a, a, b, c, c and dst[0] = (a + a + b) / 3.
    std::vector<double> pre(size_t(n + 2 * r + 1), 0.0);
    for (int i = -r; i < n + r; ++i)
        pre[size_t(i + r + 1)] = pre[size_t(i + r)] + src[size_t(std::clamp(i, 0, n - 1)) * size_t(stride)];
    const double inv = 1.0 / (2 * r + 1);
    for (int i = 0; i < n; ++i)
        dst[size_t(i) * size_t(stride)] = float((pre[size_t(i + 2 * r + 1)] - pre[size_t(i)]) * inv);
}

// Three box passes approximate a Gaussian well enough for height fields.
void blur(Field &f, float sigma)
{
    // The box radius comes from sigma, with at least 1. For example, sigma 2.2 gives (√20.36 - 1)
    // / 2 ≈ 1.76, so r = 2 and a 5-sample box. Each pass blurs the rows into tmp and then the
    // columns back into f, so f holds the result after every pass.
    const int r = std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    std::vector<float> tmp(f.v.size());
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < f.h; ++y)
            boxLine(&f.v[size_t(y) * size_t(f.w)], &tmp[size_t(y) * size_t(f.w)], f.w, 1, r);
        for (int x = 0; x < f.w; ++x)
            boxLine(&tmp[size_t(x)], &f.v[size_t(x)], f.h, f.w, r);
    }
}

Canvas downsample(const Canvas &c, int k)
{
    // Integer division drops trailing rows and columns that do not fill a whole k by k block.
    Canvas out(c.w / k, c.h / k);
    const float inv = 1.0f / float(k * k);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            Rgb s;
            for (int j = 0; j < k; ++j)
                for (int i = 0; i < k; ++i)
                    s = s + c.p[size_t(y * k + j) * size_t(c.w) + size_t(x * k + i)];
            out.at(x, y) = s * inv;
        }
    return out;
}

// Clamps to 0..255 and rounds to nearest, halves away from zero, so 127.5 becomes 128.
inline int to8(float v) { return int(std::lround(clampf(v, 0.f, 255.f))); }

QImage toImage(const Canvas &c)
{
    QImage img(c.w, c.h, QImage::Format_RGB32);
    for (int y = 0; y < c.h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < c.w; ++x) {
            const Rgb &p = c.p[size_t(y) * size_t(c.w) + size_t(x)];
            line[x] = qRgb(to8(p.r), to8(p.g), to8(p.b));
        }
    }
    return img;
}

Canvas fromImage(const QImage &src)
{
    // Converting first lets every scanline be read as QRgb whatever the source format; alpha is
    // dropped.
    const QImage img = src.convertToFormat(QImage::Format_RGB32);
    Canvas c(img.width(), img.height());
    for (int y = 0; y < c.h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < c.w; ++x)
            c.at(x, y) = {float(qRed(line[x])), float(qGreen(line[x])), float(qBlue(line[x]))};
    }
    return c;
}

// Averages the rounded bytes (via to8), not the floats, so the mean equals what the saved image
// holds. Sums are kept in doubles.
Rgb meanColour(const Canvas &c)
{
    double s[3] = {0, 0, 0};
    for (const Rgb &p : c.p)
        for (int ch = 0; ch < 3; ++ch)
            s[ch] += to8(p.*kChannels[ch]);
    const double n = double(c.p.size());
    return {float(s[0] / n), float(s[1] / n), float(s[2] / n)};
}

// A last per-channel gamma, found by bisection, lands the picture's mean
// colour on the target without clipping: gamma keeps 0 and 255 fixed.
void matchMean(Canvas &c, Rgb target, const char *name)
{
    // meanFor falls as gamma rises, since values in [0, 1] shrink under a higher power. The
    // bisection therefore raises lo when the mean is still too high, searching log gamma between
    // 0.2 and 5 with 50 halvings; an unreachable target ends at one end of that range. For
    // example, every value at 128 with target 64 needs 0.502^g ≈ 0.251, so g ≈ 2.0.
    for (float Rgb::*ch : kChannels) {
        const float want = target.*ch;
        auto meanFor = [&](float gamma) {
            double s = 0;
            for (const Rgb &p : c.p)
                s += 255.0 * std::pow(clamp01(p.*ch / 255.f), gamma);
            return s / double(c.p.size());
        };
        float lo = std::log(0.2f), hi = std::log(5.0f);
        for (int i = 0; i < 50; ++i) {
            const float mid = 0.5f * (lo + hi);
            if (meanFor(std::exp(mid)) > want)
                lo = mid;
            else
                hi = mid;
        }
        const float gamma = std::exp(0.5f * (lo + hi));
        // Prints the channel's mean before the change (gamma 1, after clamping), the target and
        // the chosen gamma.
        std::printf("%s: mean %5.1f -> %5.1f with gamma %.3f\n", name, meanFor(1.f), double(want), double(gamma));
        for (Rgb &p : c.p)
            p.*ch = 255.f * std::pow(clamp01(p.*ch / 255.f), gamma);
    }
}

QPainterPath polygonPath(std::initializer_list<QPointF> pts)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(pts)));
    path.closeSubpath();
    return path;
}

// Antialiased coverage of a path (given in output pixels) on a grid with
// `scale` samples per output pixel.
Field rasterise(const QPainterPath &path, int w, int h, float scale)
{
    // The image is w by h samples and the painter is scaled so the path's output-pixel coordinates
    // land on that grid. Coverage is the alpha of the white fill, from 0 to 1.
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        // The painter lives in its own block so it ends, and finishes drawing, before the pixels
        // are read.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.fillPath(path, Qt::white);
    }
    Field f(w, h);
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < w; ++x)
            f.at(x, y) = float(qAlpha(line[x])) / 255.f;
    }
    return f;
}

// Roughens a smooth outline into a rocky one by sampling it through a noise
// displacement (a domain warp).
Field warpMask(const Field &m, float scale, float amp, float period, uint32_t seed)
{
    Field out(m.w, m.h);
    forEachSample(m.w, m.h, scale, [&](int px, int py, float x, float y) {
        // dx and dy use different seeds and offset coordinates so the two displacements are
        // independent; amp is in output pixels and period sets the size of the roughness. sample()
        // takes sample units, hence the multiplication by scale.
        const float dx = amp * fbm(x / period, y / period, seed, 4);
        const float dy = amp * fbm(x / period + 31.7f, y / period - 12.3f, seed + 1, 4);
        out.at(px, py) = m.sample((x + dx) * scale, (y + dy) * scale);
    });
    return out;
}

// Lambert term of a height field. Heights are in output pixels and the grid
// has `scale` samples per output pixel, so slopes come out per output pixel.
Field lambert(const Field &h, float scale, Vec3 light, float ambient)
{
    const Vec3 l = normalize(light);
    Field out(h.w, h.h);
    for (int y = 0; y < h.h; ++y)
        for (int x = 0; x < h.w; ++x) {
            // A central difference spans two samples, 2 / scale output pixels, hence the factor
            // scale / 2. At scale 2, a height rising by 1 between the left and right neighbours
            // gives a slope of 1.
            const float sx = (h.get(x + 1, y) - h.get(x - 1, y)) * scale * 0.5f;
            const float sy = (h.get(x, y + 1) - h.get(x, y - 1)) * scale * 0.5f;
            const Vec3 n = normalize({-sx, -sy, 1});
            // A face turned away from the light gets exactly `ambient`; one facing it squarely
            // gets 1.
            out.at(x, y) = ambient + (1 - ambient) * std::max(0.f, dot(n, l));
        }
    return out;
}

// Cavity term: how far each sample sits below its blurred surroundings, which
// darkens clefts and gullies the way ambient occlusion would.
Field cavity(const Field &h, float sigma)
{
    Field b = h;
    blur(b, sigma);
    Field out(h.w, h.h);
    // The difference is negative in hollows and positive on bumps, and it is unbounded, so callers
    // weight it lightly and clamp the product.
    for (size_t i = 0; i < h.v.size(); ++i)
        out.v[i] = h.v[i] - b.v[i];
    return out;
}

// ---------------------------------------------------------------------------
// Shared landscape pieces
// ---------------------------------------------------------------------------

// A cylindrical crenellated stone tower drawn from simple geometry.
struct Tower {
    // All the Tower fields are in output pixels with y growing downward, so merlonTop < parapetTop
    // < parapetBot < base.
    float cx;         // centre column
    float radius;     // body radius
    float merlonTop;  // top of the merlons
    float parapetTop; // top of the parapet ring (bottom of the merlons)
    float parapetBot; // bottom of the parapet ring
    float base;       // lowest row drawn (hidden behind the ground in front)
    Rgb stone;
    Vec3 light;
    uint32_t seed;
    std::vector<std::array<float, 3>> windows; // angle (rad), top row, bottom row
};

// Returns true and the colour if (x, y) falls on the tower.
bool towerPixel(const Tower &t, float x, float y, Rgb &out)
{
    // Three bands are tested from the top: merlons, parapet ring and body. u spans -1..1 across
    // the silhouette and asin(u) gives the angle around the axis; arc length s = angle × radius
    // places the texture, so bricks narrow toward the sides.
    if (y < t.merlonTop || y > t.base)
        return false;
    const Vec3 l = normalize(t.light);
    const float pr = t.radius * 1.16f; // parapet overhangs the body
    auto shade = [&](float u, float ambient) {
        // The normal of a vertical cylinder at u; its z part is the depth toward the viewer.
        const Vec3 n{u, 0, std::sqrt(std::max(0.f, 1 - u * u))};
        return ambient + (1 - ambient) * std::max(0.f, dot(n, l));
    };
    // This is a multiplicative gain of roughly 1 ± 0.15.
    auto weather = [&](float s, float yy) {
        return 1 + 0.10f * fbm(s / 3.f, yy / 5.f, t.seed, 3) + 0.05f * noise(s * 1.3f, yy * 1.3f, t.seed + 9);
    };

    if (y < t.parapetTop) {
        // Merlons: front ones face us; through the gaps we see the inner faces
        // of the ones at the back of the ring.
        const float u = (x - t.cx) / pr;
        if (std::fabs(u) >= 1)
            return false;
        const float th = std::asin(u);
        // There are ten merlons around the ring; each covers 58% of its step (± 0.29 step from a
        // multiple of the step).
        const float step = 2 * kPi / 10.f;
        auto inMerlon = [&](float a) {
            const float k = std::round(a / step);
            return std::fabs(a - k * step) < step * 0.29f;
        };
        if (inMerlon(th)) {
            out = t.stone * (shade(u, 0.2f) * weather(th * pr, y));
            return true;
        }
        // kPi - th is the point on the far side of the ring at the same screen column. Its inner
        // face is drawn dark at 0.42, shaded with the normal mirrored (-u).
        if (inMerlon(kPi - th)) {
            out = t.stone * (0.42f * (0.8f + 0.2f * shade(-u, 0.2f)));
            return true;
        }
        return false;
    }

    if (y < t.parapetBot) {
        const float u = (x - t.cx) / pr;
        if (std::fabs(u) >= 1)
            return false;
        const float s = std::asin(u) * pr;
        float k = shade(u, 0.2f) * weather(s, y);
        // The last 1.3 pixels of the ring are darkened.
        if (y > t.parapetBot - 1.3f)
            k *= 0.72f; // corbel line under the ring
        out = t.stone * (1.04f * k);
        return true;
    }

    const float u = (x - t.cx) / t.radius;
    if (std::fabs(u) >= 1)
        return false;
    const float th = std::asin(u);
    const float s = th * t.radius;
    float k = shade(u, 0.16f) * weather(s, y);
    // The parapet casts a soft shadow on the top of the body.
    k *= 0.6f + 0.4f * smoothstep(t.parapetBot, t.parapetBot + 4.f, y);
    // Ashlar courses.
    const float course = 3.1f;
    // Courses are 3.1 pixels tall from parapetBot, and bricks are 5.2 pixels long along the arc.
    // Odd courses shift by 2.6, half a brick. Each brick's tone comes from a hash of its column
    // and course, between 0.92 and 1.08. Mortar takes the top 16% of a course and the first 8% of
    // a brick.
    const float row = std::floor((y - t.parapetBot) / course);
    const float fy = (y - t.parapetBot) / course - row;
    const float off = std::fmod(row, 2.f) * 2.6f;
    const float brick = (s + off) / 5.2f;
    const float fb = brick - std::floor(brick);
    const float tone = 0.92f + 0.16f * hashUnit(int(std::floor(brick)), int(row), t.seed + 3);
    k *= tone;
    if (fy < 0.16f || fb < 0.08f)
        k *= 0.78f;
    // wx is the arc distance from the window's angle, and a slit is 1.9 pixels wide. Its round top
    // is a circle of radius 0.95 whose top touches wy0. For example, a window at 104 to 114 has an
    // arch from 104 to 105.9 and a rectangle from 104.95 to 114. A slit is flat dark (0.12)
    // whatever the light.
    for (const auto &w : t.windows) {
        const float wx = std::fabs(th - w[0]) * t.radius;
        const float wy0 = w[1], wy1 = w[2];
        const float halfW = 0.95f;
        // Arched slit: a rectangle with a round top.
        const bool inRect = wx < halfW && y > wy0 + halfW && y < wy1;
        const bool inArch = (wx * wx + (y - wy0 - halfW) * (y - wy0 - halfW)) < halfW * halfW;
        if (inRect || inArch)
            k = 0.12f;
    }
    out = t.stone * k;
    return true;
}

// Bare tree: recursive forking lines.
void drawBranch(QPainter &p, QPointF a, float angle, float len, float width, int depth, Rng &rng, QColor colour)
{
    // An angle of 0 points straight up, since y grows downward, and positive angles lean right.
    const QPointF b = a + QPointF(len * std::sin(angle), -len * std::cos(angle));
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    if (depth == 0)
        return;
    // There is a one in four chance of three children (sides -1, 0, +1), otherwise two (sides -1,
    // +1). Lengths shrink to 0.66..0.84 and widths to 0.64 with a floor of 0.3. The draws happen
    // in depth-first order, so changing one reshapes everything drawn after it.
    const int children = rng.next() < 0.25f ? 3 : 2;
    for (int i = 0; i < children; ++i) {
        const float side = children == 2 ? (i == 0 ? -1.f : 1.f) : float(i - 1);
        const float spread = rng.range(0.35f, 0.75f);
        // Branches droop a little as they spread out.
        const float a2 = angle + side * spread + rng.range(-0.15f, 0.15f) + 0.06f * std::sin(angle);
        drawBranch(p, b, a2, len * rng.range(0.66f, 0.84f), std::max(0.3f, width * 0.64f), depth - 1, rng, colour);
    }
}

// Mirrors the scene above `horizon` into water below it, broken by ripples.
// `above` is the finished scene at `scale` samples per pixel.
void addWater(Canvas &c, const Canvas &above, float scale, float horizon, float height, Rgb deep, Rgb glint,
              float reflectNear, float reflectFar, uint32_t seed)
{
    forEachSample(c.w, c.h, scale, [&](int px, int py, float x, float y) {
        // Rows down to the horizon keep the scene untouched.
        if (y <= horizon)
            return;
        const float d = y - horizon;
        const float f = d / height; // 0 at the horizon, 1 at the bottom edge
        // Ripples are long horizontal bands that grow toward the viewer.
        const float persp = 0.3f + 0.7f * f;
        const float rip = fbm(x / (70.f * persp), d / (1.3f * persp + 0.4f), seed, 4);
        const float sx = x + rip * 4.f * persp;
        // The lookup mirrors about the horizon, with the ripple shifting it. A negative ripple can
        // push the lookup below the horizon into rows this pass overwrites, which is why it reads
        // the unchanged copy `above` rather than c. The max with 0.5 keeps it at or below the
        // first row's centre.
        const float sy = horizon - d - 0.6f - rip * 2.5f * persp;
        const Rgb refl = above.sample(sx * scale, std::max(0.5f, sy * scale));
        // The reflection's share is reflectNear at the horizon and reflectFar at the bottom edge.
        Rgb col = mix(deep, refl, lerp(reflectNear, reflectFar, f));
        // Ripple crests tilt toward the bright sky and catch light.
        const float crest = smoothstep(0.18f, 0.5f, rip) * (0.5f + 0.5f * f);
        col = mix(col, glint, 0.22f * crest);
        // A dark seam where the water meets the shore.
        col = col * (0.7f + 0.3f * smoothstep(0.f, 1.6f, d));
        c.at(px, py) = col;
    });
}

// ---------------------------------------------------------------------------
// tower.png: a sandstone crag, a ridge of jagged rock and a lone tower.
// ---------------------------------------------------------------------------

QImage renderTower()
{
    // The canvas is W by H samples (720 by 540); all geometry below is in output pixels. Layers go
    // back to front: sky, tower, ridge, crag, tree and water, then downsampling and matchMean.
    constexpr int kS = 2;
    const float S = kS;
    const int W = 360 * kS, H = 270 * kS;
    const float horizon = 225.f;
    // Negative x and y put the light at the upper left in image coordinates; lambert and
    // towerPixel normalise it.
    const Vec3 light{-0.62f, -0.42f, 0.66f};
    Canvas c(W, H);

    // Overcast sky: dark streaked cloud above, brightening toward the horizon.
    forEachSample(W, H, S, [&](int px, int py, float x, float y) {
        // t runs from 0 at the top to 1 at the horizon. The streak strength falls from 0.87 at the
        // top to 0.12 at the horizon.
        const float t = clamp01(y / horizon);
        const Rgb base = ramp({{0.f, {56, 51, 53}},
                               {0.28f, {94, 87, 86}},
                               {0.62f, {160, 150, 142}},
                               {1.f, {218, 206, 190}}},
                              t);
        const float warp = fbm(x / 90.f, y / 40.f, 11, 3);
        const float streak = fbm(x / 150.f + warp, y / 7.f, 12, 5);
        const float billow = fbm(x / 70.f, y / 24.f, 13, 4);
        const float strength = 0.75f * std::pow(1 - t, 1.4f) + 0.12f;
        c.at(px, py) = base * (1 + strength * streak + 0.12f * billow);
    });

    // Ridge of jagged rock on the right, with a flat top for the tower.
    const std::vector<QPointF> ridgePts = {{110, 205}, {124, 186}, {138, 176}, {150, 179}, {163, 165},
                                           {176, 170}, {190, 156}, {203, 160}, {214, 150}, {226, 148},
                                           {246, 148}, {256, 150}, {266, 160}, {278, 149}, {292, 166},
                                           {304, 158}, {318, 173}, {333, 164}, {347, 176}, {362, 170}};
    // The ridge is a polyline through ridgePts; x before the first point takes its y (f is clamped
    // to 0) and x past the last keeps the last y. The jag noise is cut to 15% over x = 222..250,
    // with ramps over 212..222 and 250..260. The tower, centred at 236 with radius 12.5, spans
    // 223.5..248.5 and stands inside that flat span.
    auto ridgeTop = [&](float x) {
        float base = float(ridgePts.back().y());
        for (size_t i = 1; i < ridgePts.size(); ++i)
            if (x <= ridgePts[i].x()) {
                const float f = float((x - ridgePts[i - 1].x()) / (ridgePts[i].x() - ridgePts[i - 1].x()));
                base = float(lerp(float(ridgePts[i - 1].y()), float(ridgePts[i].y()), clamp01(f)));
                break;
            }
        const float flat = smoothstep(212, 222, x) * (1 - smoothstep(250, 260, x));
        const float jag = 14.f * (ridged(x / 17.f, 3.7f, 21, 4) - 0.45f) + 2.5f * noise(x / 3.5f, 8.1f, 22);
        return base - jag * (1 - 0.85f * flat);
    };
    Field ridgeMask(W, H);
    forEachSample(W, H, S, [&](int px, int py, float x, float y) {
        // Left of x = 104 there is no ridge. Otherwise the edge ramps over one sample: a sample
        // centred on the ridge line gets 0.5.
        ridgeMask.at(px, py) = x < 104 ? 0.f : clamp01((y - ridgeTop(x)) * S + 0.5f);
    });
    Field ridgeH = ridgeMask;
    // The blurred mask domes the interior; its 60-pixel scale gives the broad shape and the ridged
    // terms, gated to the inside, add the blocks.
    blur(ridgeH, 14 * S);
    forEachSample(W, H, S, [&](int px, int py, float x, float y) {
        const float wx = x + 7 * fbm(x / 30.f, y / 30.f, 23, 3);
        const float wy = y + 7 * fbm(x / 30.f + 5, y / 30.f, 24, 3);
        const float inside = smoothstep(0.f, 0.6f, ridgeH.at(px, py));
        // Big angular blocks first, then the smaller breaks on their faces.
        ridgeH.at(px, py) = 60 * ridgeH.at(px, py) + inside * (18 * ridged(wx / 26.f, wy / 18.f, 26, 3) +
                                                                 5 * ridged(wx / 9.f, wy / 7.f, 25, 4));
    });
    const Field ridgeLam = lambert(ridgeH, S, light, 0.06f);
    const Field ridgeCav = cavity(ridgeH, 2 * S);

    // The tower stands on the flat part of the ridge, right of centre.
    Tower tower{236.f, 12.5f, 72.f, 80.f, 91.f, 156.f, {146, 126, 106}, light, 41,
                {{-0.35f, 104.f, 114.f}, {0.42f, 126.f, 134.f}}};

    // The crag on the left: a steep sandstone tower of rock with a ledge at its
    // right shoulder where the tree grows.
    const QPainterPath cragPath = polygonPath({{-12, 232}, {-12, 30},  {2, 24},    {9, 13},    {17, 9},
                                               {23, 2},    {32, 0},    {40, 5},    {47, 3},    {54, 12},
                                               {61, 21},   {68, 30},   {73, 40},   {78, 47},
                                               {87, 64},   {95, 78},   {103, 87},  {110, 90},  {124, 91},
                                               {128, 96},  {131, 120}, {134, 160}, {138, 200}, {143, 232}});
    // The polygon starts at x = -12, beyond the 4.5-pixel warp, so the warped mask never shows a
    // left edge inside the picture.
    Field cragMask = warpMask(rasterise(cragPath, W, H, S), S, 4.5f, 11.f, 51);
    Field cragH = cragMask;
    blur(cragH, 40 * S);
    forEachSample(W, H, S, [&](int px, int py, float x, float y) {
        const float wx = x + 9 * fbm(x / 40.f, y / 40.f, 52, 3);
        const float wy = y + 9 * fbm(x / 40.f + 3, y / 40.f, 53, 3);
        const float inside = smoothstep(0.f, 0.3f, cragH.at(px, py));
        // Vertical flutes from rain erosion, finer detail, and uneven
        // horizontal bedding steps typical of sandstone.
        const float flutes = ridged(wx / 14.f, wy / 70.f, 54, 4);
        const float detail = ridged(wx / 5.f, wy / 10.f, 55, 3);
        // s counts bedding layers about 9 pixels apart, wobbled by noise. Its fractional part
        // climbs over the first 30% of each layer and then stays flat, giving a step profile.
        const float s = y / 9.f + 1.2f * fbm(x / 40.f, y / 25.f, 56, 3);
        const float terrace = smoothstep(0.f, 0.3f, s - std::floor(s)) * (0.5f + fbm(x / 20.f, s, 57, 2));
        cragH.at(px, py) = 170 * cragH.at(px, py) + inside * (10 * flutes + 3 * detail + 1.4f * terrace);
    });
    const Field cragLam = lambert(cragH, S, light, 0.1f);
    const Field cragCav = cavity(cragH, 2.5f * S);

    // Only rows down to just below the horizon are composed here; the water pass replaces
    // everything lower. The tower is drawn first, then the ridge and the crag are mixed over it by
    // their masks.
    forEachSample(W, H, S, [&](int px, int py, float x, float y) {
        if (y > horizon + 1)
            return;
        Rgb col = c.at(px, py);
        Rgb tp;
        if (towerPixel(tower, x, y, tp))
            col = tp;

        const float rm = ridgeMask.at(px, py);
        if (rm > 0) {
            // The cavity term darkens hollows by a few percent; the clamp keeps the ramp input in
            // 0..1.
            const float shade = clamp01(ridgeLam.at(px, py) * (1 + 0.09f * ridgeCav.at(px, py)));
            Rgb rock = ramp({{0.f, {26, 16, 11}},
                             {0.3f, {68, 42, 27}},
                             {0.55f, {122, 80, 50}},
                             {0.8f, {172, 122, 80}},
                             {1.f, {212, 166, 118}}},
                            shade);
            rock = rock * (1 + 0.08f * fbm(x / 5.f, y / 5.f, 27, 3));
            // Rock darkens toward its foot: not at all at y = 185 and by 40% at y = 226.
            rock = rock * (1 - 0.4f * smoothstep(185, 226, y));
            rock = mix(rock, Rgb{150, 140, 130}, 0.06f); // a little haze: it stands further off
            col = mix(col, rock, rm);
        }

        const float cm = cragMask.at(px, py);
        if (cm > 0) {
            const float shade = clamp01(cragLam.at(px, py) * (1 + 0.06f * cragCav.at(px, py)));
            Rgb rock = ramp({{0.f, {34, 20, 15}},
                             {0.25f, {84, 48, 31}},
                             {0.5f, {148, 90, 56}},
                             {0.75f, {200, 140, 94}},
                             {1.f, {238, 198, 152}}},
                            shade);
            // Bedding bands alternate between redder and paler sandstone.
            const float band = fbm(x / 220.f, y / 3.2f + 1.2f * fbm(x / 50.f, y / 50.f, 57, 2), 58, 3);
            rock = rock * Rgb{1 + 0.14f * band, 1 + 0.05f * band, 1 - 0.02f * band};
            rock = rock * (1 + 0.07f * fbm(x / 4.f, y / 4.f, 59, 3));
            rock = rock * (1 - 0.45f * smoothstep(150, 226, y));
            col = mix(col, rock, cm);
        }
        c.at(px, py) = col;
    });

    // The lone bare tree on the ledge, drawn over the finished rock.
    {
        // The tree is painted on an 8-bit copy at sample resolution, scaled so its coordinates are
        // in output pixels. Reading it back rounds the whole canvas to bytes before the water and
        // the downsampling.
        QImage img = toImage(c);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(S, S);
        Rng rng(4242);
        const QColor bark(38, 27, 22);
        // The root sits on the crag's ledge, between the polygon points (110, 90) and (124, 91).
        const QPointF root(117.5, 90.6);
        // A leaning, slightly crooked trunk, then wide recursive forks.
        const QPointF mid = root + QPointF(1.6, -8.5);
        p.setPen(QPen(bark, 2.3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(root, mid);
        drawBranch(p, mid, 0.18f, 7.5f, 1.7f, 6, rng, bark);
        drawBranch(p, mid + QPointF(-0.4, 3.0), -0.95f, 7.f, 1.1f, 5, rng, bark);
        drawBranch(p, mid + QPointF(0.2, 1.0), 0.95f, 5.5f, 0.9f, 4, rng, bark);
        // The painter must end before fromImage reads the image.
        p.end();
        c = fromImage(img);
    }

    // addWater reads reflections from this snapshot while it writes into c.
    const Canvas above = c;
    // A water height of 270 - horizon makes f reach 1 exactly at the bottom edge.
    addWater(c, above, S, horizon, 270.f - horizon, {18, 15, 16}, {190, 180, 168}, 0.55f, 0.32f, 61);

    Canvas out = downsample(c, kS);
    matchMean(out, {108, 90, 82}, "tower");
    return toImage(out);
}

// ---------------------------------------------------------------------------
// castle.png: icy islands in still water, a castle on the largest one.
// ---------------------------------------------------------------------------

QImage renderCastle()
{
    constexpr int kS = 2;
    const float S = kS;
    const int W = 360 * kS, H = 270 * kS;
    const float horizon = 180.f;
    // Positive x puts this light at the upper right, unlike the tower scene.
    const Vec3 light{0.6f, -0.45f, 0.66f}; // the glow sits top right
    const float glowX = 350.f, glowY = 8.f;
    Canvas c(W, H);

    // Star positions, kept away from the glow and the castle.
    std::vector<std::array<float, 3>> stars;
    {
        Rng rng(909);
        // This is rejection sampling: each candidate takes three draws, and candidates are drawn
        // until 14 lie outside 70 pixels of the glow and outside the castle's box.
        while (stars.size() < 14) {
            const float x = rng.range(8, 330), y = rng.range(4, 105), b = rng.range(0.45f, 1.f);
            const bool nearGlow = std::hypot(x - glowX, y - glowY) < 70;
            const bool nearCastle = x > 85 && x < 165 && y > 15;
            if (!nearGlow && !nearCastle)
                stars.push_back({x, y, b});
        }
    }

    forEachSample(W, H, S, [&](int px, int py, float x, float y) {
        const float t = clamp01(y / horizon);
        Rgb col = ramp({{0.f, {50, 48, 120}}, {0.4f, {88, 94, 164}}, {0.78f, {144, 162, 204}}, {1.f, {194, 212, 228}}},
                       t);
        // Streaks of violet cloud.
        const float warp = fbm(x / 100.f, y / 40.f, 111, 3);
        const float streak = fbm(x / 160.f + warp, y / 8.f, 112, 5);
        const float cover = smoothstep(-0.05f, 0.4f, streak + 0.15f * fbm(x / 50.f, y / 20.f, 113, 3));
        const float dg = std::hypot(x - glowX, y - glowY);
        // Cloud is lighter near the glow: fully the light colour within 32 pixels, fully the dark
        // one beyond 192.
        const Rgb cloud = mix(Rgb{148, 138, 204}, Rgb{212, 208, 242}, clamp01(1.2f - dg / 160.f));
        col = mix(col, cloud, 0.55f * cover);
        // Stars show where the cloud is thin.
        for (const auto &s : stars) {
            const float d = std::hypot(x - s[0], y - s[1]);
            if (d < 3.f) {
                // Each star is a Gaussian core with a faint exponential tail, cut off at 3 pixels
                // and hidden in proportion to cloud cover; under full cover it vanishes.
                const float k = s[2] * (1 - cover) * (std::exp(-d * d * 2.2f) + 0.15f * std::exp(-d));
                col = mix(col, Rgb{250, 250, 255}, clamp01(k));
            }
        }
        // The glowing light: white core, soft layered halo.
        const float halo = 0.95f * std::exp(-dg / 9.f) + 0.5f * std::exp(-dg / 32.f) + 0.22f * std::exp(-dg / 110.f);
        // The halo is added, not mixed, so the sky can exceed 255 near the glow until to8 clamps
        // it. The core is pure white within 4 pixels of the glow.
        col = col + Rgb{235, 242, 255} * halo;
        col = mix(col, Rgb{255, 255, 255}, smoothstep(8.f, 4.f, dg));
        c.at(px, py) = col;
    });

    // Ice shading shared by the islands.
    auto iceHeight = [&](const Field &mask, uint32_t seed, float dome) {
        Field out(mask.w, mask.h);
        Field b = mask;
        blur(b, dome * S);
        forEachSample(W, H, S, [&](int px, int py, float x, float y) {
            const float wx = x + 8 * fbm(x / 34.f, y / 34.f, seed, 3);
            const float wy = y + 8 * fbm(x / 34.f + 7, y / 34.f, seed + 1, 3);
            const float inside = smoothstep(0.f, 0.4f, b.at(px, py));
            // Broad ridges running down the slopes, split by clefts, with
            // small facets on the faces.
            const float ribs = ridged(wx / 24.f, wy / 50.f, seed + 4, 3);
            const float crease = ridged(wx / 13.f, wy / 30.f, seed + 2, 4);
            const float facets = ridged(wx / 7.f, wy / 11.f, seed + 3, 3);
            out.at(px, py) = 140 * b.at(px, py) + inside * (10 * ribs + 3.5f * facets - 6 * crease);
        });
        return out;
    };
    auto iceColour = [&](float lam, float crease, float x, float y, uint32_t seed) {
        Rgb ice = ramp({{0.f, {20, 66, 90}},
                        {0.3f, {56, 136, 166}},
                        {0.55f, {146, 214, 234}},
                        {0.78f, {210, 242, 250}},
                        {1.f, {250, 254, 255}}},
                       lam);
        ice = ice * (1 + 0.05f * fbm(x / 4.f, y / 4.f, seed, 3));
        // A crease of 1 gives pure dark cleft colour; 0 leaves the ice.
        return mix(ice, Rgb{8, 50, 64}, crease);
    };
    // This repeats iceHeight's warp and crease noise with the same seeds (seed, seed + 1, seed +
    // 2), so the dark clefts fall exactly where the height was carved.
    auto creaseAt = [&](float x, float y, uint32_t seed) {
        const float wx = x + 8 * fbm(x / 34.f, y / 34.f, seed, 3);
        const float wy = y + 8 * fbm(x / 34.f + 7, y / 34.f, seed + 1, 3);
        return smoothstep(0.55f, 0.85f, ridged(wx / 13.f, wy / 30.f, seed + 2, 4));
    };

    const QPainterPath farPath = polygonPath({{-6, 182}, {-6, 152}, {8, 149}, {20, 156}, {34, 168}, {48, 182}});
    const QPainterPath peakPath = polygonPath(
        {{190, 182}, {200, 170}, {210, 158}, {218, 147}, {226, 136}, {232, 123}, {238, 113}, {244, 104},
         {250, 95},  {254, 92},  {259, 96},  {263, 104}, {270, 112}, {276, 121}, {281, 118}, {286, 124},
         {292, 138}, {302, 153}, {314, 166}, {326, 176}, {338, 182}});
    const QPainterPath mainPath = polygonPath(
        {{24, 182},  {34, 172},  {44, 160},  {52, 146},  {58, 132},  {64, 122},  {70, 116},  {76, 118},
         {82, 106},  {88, 94},   {94, 86},   {100, 82},  {150, 82},  {155, 87},  {160, 97},  {166, 104},
         {172, 116}, {178, 121}, {185, 132}, {193, 146}, {203, 162}, {214, 175}, {228, 182}});
    const Field farMask = warpMask(rasterise(farPath, W, H, S), S, 2.5f, 8.f, 120);
    const Field peakMask = warpMask(rasterise(peakPath, W, H, S), S, 3.f, 8.f, 130);
    const Field mainMask = warpMask(rasterise(mainPath, W, H, S), S, 3.f, 8.f, 140);
    const Field farLam = lambert(iceHeight(farMask, 121, 8), S, light, 0.2f);
    const Field peakH = iceHeight(peakMask, 131, 18);
    const Field mainH = iceHeight(mainMask, 141, 22);
    const Field peakLam = lambert(peakH, S, light, 0.14f);
    const Field mainLam = lambert(mainH, S, light, 0.14f);

    const Rgb castleStone{172, 188, 214};
    // The towers stand at x = 106 and 143, the ends of the wall's span. Their merlon, parapet and
    // base rows follow the Tower fields.
    Tower left{106.f, 9.f, 27.f, 33.f, 42.f, 92.f, castleStone, light, 151, {{-0.2f, 50.f, 58.f}, {0.3f, 66.f, 73.f}}};
    Tower right{143.f, 8.f, 37.f, 43.f, 51.f, 92.f, castleStone, light, 152, {{0.25f, 58.f, 65.f}}};
    auto wallPixel = [&](float x, float y, Rgb &out) {
        // The wall covers only x 106..143 and y 53..92.
        if (x < 106 || x > 143 || y < 53 || y > 92)
            return false;
        if (y < 58) {
            // Crenellated wall walk.
            const float f = (x - 106) / 6.f;
            if (f - std::floor(f) > 0.5f)
                return false;
        }
        float k = 0.62f * (1 + 0.08f * fbm(x / 3.f, y / 4.f, 153, 3));
        // Courses are 3 pixels tall and bricks 5 long, with odd courses shifted by half a brick.
        const float row = std::floor((y - 53) / 3.f);
        const float fy = (y - 53) / 3.f - row;
        const float bx = (x + std::fmod(row, 2.f) * 2.5f) / 5.f;
        if (fy < 0.16f || bx - std::floor(bx) < 0.08f)
            k *= 0.8f;
        if (y < 60)
            k *= 1.08f;
        // Gateway arch.
        const float gx = std::fabs(x - 124.5f);
        if ((gx < 4 && y > 76) || std::hypot(gx, y - 76) < 4)
            k = 0.1f;
        out = castleStone * k;
        return true;
    };

    // Layers go back to front: far island hazed 40%, peak hazed 18%, castle, then the main island.
    // Its flat top at y = 82 hides the castle below that line. Of the castle parts, the first test
    // that hits wins, so the towers cover the wall's ends.
    forEachSample(W, H, S, [&](int px, int py, float x, float y) {
        if (y > horizon + 1)
            return;
        Rgb col = c.at(px, py);
        const Rgb haze = Rgb{194, 212, 228};

        const float fm = farMask.at(px, py);
        if (fm > 0) {
            const Rgb ice = iceColour(farLam.at(px, py), 0.f, x, y, 122);
            col = mix(col, mix(ice, haze, 0.4f), fm);
        }
        const float pm = peakMask.at(px, py);
        if (pm > 0) {
            const Rgb ice = iceColour(peakLam.at(px, py), creaseAt(x, y, 131) * 0.85f, x, y, 132);
            col = mix(col, mix(ice, haze, 0.18f), pm);
        }
        Rgb cp;
        if (towerPixel(left, x, y, cp) || towerPixel(right, x, y, cp) || wallPixel(x, y, cp))
            col = cp;
        const float mm = mainMask.at(px, py);
        if (mm > 0) {
            const Rgb ice = iceColour(mainLam.at(px, py), creaseAt(x, y, 141), x, y, 142);
            col = mix(col, ice, mm);
        }
        c.at(px, py) = col;
    });

    const Canvas above = c;
    addWater(c, above, S, horizon, 270.f - horizon, {40, 70, 86}, {214, 230, 240}, 0.72f, 0.5f, 161);

    // Dark rock in the right foreground, standing in the water nearer to us,
    // so it gets its own reflection about its own waterline.
    const float rockLine = 240.f;
    const QPainterPath rockPath =
        polygonPath({{280, 244}, {284, 226}, {290, 214}, {294, 200}, {300, 192}, {305, 180}, {312, 174},
                     {318, 164}, {324, 166}, {330, 155}, {337, 158}, {344, 152}, {350, 162}, {357, 166},
                     {364, 163}, {364, 244}});
    const Field rockMask = warpMask(rasterise(rockPath, W, H, S), S, 3.f, 7.f, 170);
    Field rockH = rockMask;
    blur(rockH, 6 * S);
    forEachSample(W, H, S, [&](int px, int py, float x, float y) {
        const float inside = smoothstep(0.f, 0.5f, rockH.at(px, py));
        rockH.at(px, py) = 40 * rockH.at(px, py) + inside * (12 * ridged(x / 16.f, y / 12.f, 171, 4) +
                                                              4 * ridged(x / 6.f, y / 5.f, 174, 3));
    });
    const Field rockLam = lambert(rockH, S, light, 0.1f);
    // Rock colour is computed over the whole frame so the reflection lookups below can sample it
    // anywhere.
    Canvas rock(W, H);
    forEachSample(W, H, S, [&](int px, int py, float x, float y) {
        Rgb r = ramp({{0.f, {6, 10, 22}}, {0.45f, {22, 32, 54}}, {0.8f, {56, 76, 106}}, {1.f, {120, 150, 186}}},
                     rockLam.at(px, py));
        r = r * (1 + 0.1f * fbm(x / 4.f, y / 4.f, 172, 3));
        rock.at(px, py) = r * (1 - 0.35f * smoothstep(200, 240, y));
    });
    forEachSample(W, H, S, [&](int px, int py, float x, float y) {
        // Above the waterline the rock mixes in by its mask. Below it, a rippled mirror lookup
        // uses 80% of the mask and a colour that is 55% reflected rock over dark water. This runs
        // after addWater, so the rock covers the water there.
        float m = y <= rockLine ? rockMask.at(px, py) : 0.f;
        Rgb src = rock.at(px, py);
        if (y > rockLine) {
            const float d = y - rockLine;
            const float rip = fbm(x / 40.f, d / 1.5f, 173, 3);
            const float sy = (rockLine - d - rip * 1.5f) * S;
            const float sx = (x + rip * 3.f) * S;
            m = 0.8f * rockMask.sample(sx, sy);
            src = mix(Rgb{12, 22, 40}, rock.sample(sx, sy), 0.55f);
        }
        if (m > 0)
            c.at(px, py) = mix(c.at(px, py), src, m);
    });

    Canvas out = downsample(c, kS);
    matchMean(out, {117, 135, 155}, "castle");
    return toImage(out);
}

// ---------------------------------------------------------------------------
// Lettering
// ---------------------------------------------------------------------------

QString gBrushFamily;
// Both families are set in main from the font files before any rendering and are empty until then.
QString gScriptFamily;

// The outline of `text`, scaled and centred into `box`. The word keeps its
// proportions unless it is too wide, then it is narrowed (down to `minAspect`
// of its natural width) before it is made smaller.
QPainterPath fittedText(const QString &family, bool bold, const QString &text, const QRectF &box,
                        float minAspect = 0.75f)
{
    QFont font(family);
    font.setPixelSize(100);
    font.setBold(bold);
    // The text is laid out at 100 pixels without hinting, so the outline depends only on the font
    // file and is then scaled freely.
    font.setHintingPreference(QFont::PreferNoHinting);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF r = path.boundingRect();
    float sy = float(box.height() / r.height());
    float sx = sy;
    // Height fills the box first. If the word is then too wide it is narrowed; if narrowing would
    // go below minAspect of the height scale, the height shrinks instead to keep that ratio. For
    // example, with a box of 80 by 26 and bounds of 300 by 50, sy = 0.52 and sx = 0.267, which is
    // below 0.7 × 0.52, so sy becomes 0.381.
    if (r.width() * sx > box.width()) {
        sx = float(box.width() / r.width());
        if (sx < sy * minAspect)
            sy = sx / minAspect;
    }
    // QTransform applies the last call first, so points are centred on the origin, scaled, then
    // moved to the box's centre.
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(sx, sy);
    t.translate(-r.center().x(), -r.center().y());
    return t.map(path);
}

// ---------------------------------------------------------------------------
// title.png: night sky with stars, a glow at the lower left, script title.
// ---------------------------------------------------------------------------

QImage renderTitle()
{
    constexpr int kS = 2;
    const float S = kS;
    const int W = 280 * kS, H = 210 * kS;
    Canvas c(W, H);
    forEachSample(W, H, S, [&](int px, int py, float x, float y) {
        // Lightest toward the lower left, darkest at the top right.
        const float g = clamp01(0.55f * (1 - x / 280.f) + 0.5f * (y / 210.f));
        Rgb col = ramp({{0.f, {16, 6, 40}},
                        {0.35f, {44, 20, 88}},
                        {0.62f, {92, 56, 152}},
                        {0.85f, {158, 124, 204}},
                        {1.f, {196, 174, 230}}},
                       g);
        const float streak = fbm(x / 120.f + fbm(x / 60.f, y / 30.f, 201, 2), y / 6.f, 202, 4);
        col = col * (1 + 0.22f * streak);
        // Glow in the lower-left corner: pure white core, soft halo above it.
        const float e = std::hypot(x / 78.f, (212 - y) / 50.f);
        const float glow = e < 1 ? 1.f : std::exp(-(e - 1) * 3.2f) * 0.9f;
        col = mix(col, Rgb{255, 255, 255}, glow);
        c.at(px, py) = col;
    });
    // Stars, fewer where the sky is bright.
    Rng rng(303);
    // Each star takes four draws (x, y, brightness, size) in that order. Stars dim as the sky
    // brightens, using the same gradient as above, and each lights a 6-pixel square of samples
    // around its centre.
    for (int i = 0; i < 90; ++i) {
        const float sx = rng.range(0, 280), sy = rng.range(0, 190);
        const float bright = rng.range(0.35f, 1.f) * (1 - clamp01(0.55f * (1 - sx / 280.f) + 0.5f * (sy / 210.f)));
        const float rad = rng.next() < 0.15f ? 1.2f : 0.7f;
        for (int py = int((sy - 3) * S); py <= int((sy + 3) * S); ++py)
            for (int px = int((sx - 3) * S); px <= int((sx + 3) * S); ++px) {
                if (px < 0 || py < 0 || px >= W || py >= H)
                    continue;
                const float d = std::hypot((px + 0.5f) / S - sx, (py + 0.5f) / S - sy);
                const float k = bright * std::exp(-(d * d) / (rad * rad));
                c.at(px, py) = mix(c.at(px, py), Rgb{255, 250, 255}, clamp01(k));
            }
    }
    // The lettering is drawn at output resolution on the downsampled 8-bit image.
    QImage img = toImage(downsample(c, kS));

    // Lettering: a soft dark halo keeps the white script legible on the
    // lighter lilac part of the sky.
    const QPainterPath title = fittedText(gBrushFamily, false, QStringLiteral("Quillorn"), QRectF(36, 20, 208, 50));
    const QPainterPath line1 = fittedText(gScriptFamily, true, QStringLiteral("A sliding picture puzzle"),
                                          QRectF(20, 86, 240, 28));
    const QPainterPath line2 = fittedText(gScriptFamily, true, QStringLiteral("Shift the rows, restore the view"),
                                          QRectF(12, 126, 256, 23));
    QPainterPath all = title;
    all.addPath(line1);
    all.addPath(line2);
    {
        // The shadow is the text's coverage, shifted by (0.8, 1.2) at one sample per pixel and
        // blurred. Where the shadow is at 0.625 or more the sky keeps 45% of itself, plus up to
        // 25% of a dark violet. For example, a shadow of 0.5 keeps 56% and adds 12.5% violet.
        // Shadow and canvas share a size, so index i matches.
        Field shadow = rasterise(all.translated(0.8, 1.2), 280, 210, 1.f);
        blur(shadow, 2.2f);
        Canvas base = fromImage(img);
        for (size_t i = 0; i < base.p.size(); ++i)
            base.p[i] = base.p[i] * (1 - 0.55f * clamp01(shadow.v[i] * 1.6f)) + Rgb{20, 4, 40} * (0.25f * clamp01(shadow.v[i]));
        img = toImage(base);
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(all, QColor(255, 255, 255));
    p.end();
    return img;
}

// ---------------------------------------------------------------------------
// Button words on orange wood.
// ---------------------------------------------------------------------------

QImage renderWord(const QString &word, int w, int h, const QRectF &box, float darkness, uint32_t seed)
{
    // Four samples per pixel in each direction for the wood; the word is painted afterwards at
    // output resolution.
    constexpr int kS = 4;
    const float S = kS;
    Canvas c(w * kS, h * kS);
    forEachSample(c.w, c.h, S, [&](int px, int py, float x, float y) {
        // Grain runs vertically: long stretched noise, wobbled sideways so
        // the streaks bend like real growth lines.
        const float u = x + 3.f * fbm(x / 30.f, y / 70.f, seed, 3);
        const float fine = fbm(u / 2.4f, y / 110.f, seed + 1, 4);
        const float rings = 0.5f + 0.5f * std::sin(u * 0.45f + 2.5f * fbm(u / 14.f, y / 90.f, seed + 2, 3));
        const float knot = fbm(x / 20.f, y / 30.f, seed + 3, 2);
        // darkness shifts every ramp position down, giving a darker board; SQUIRE uses 0.3.
        float t = clamp01(0.6f + 0.9f * fine + 0.28f * (rings - 0.5f) + 0.25f * knot);
        t = clamp01(t - darkness);
        c.at(px, py) = ramp({{0.f, {62, 24, 6}},
                             {0.28f, {130, 56, 10}},
                             {0.55f, {206, 112, 20}},
                             {0.8f, {244, 150, 36}},
                             {1.f, {255, 188, 78}}},
                            t);
    });
    QImage img = toImage(downsample(c, kS));
    const QPainterPath text = fittedText(gBrushFamily, false, word, box, 0.7f);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A faint light edge below-right makes the ink look pressed into the wood.
    p.fillPath(text.translated(0.6, 0.7), QColor(255, 214, 150, 90));
    p.fillPath(text, QColor(0, 0, 0));
    p.end();
    return img;
}

// ---------------------------------------------------------------------------
// edge.png: navy texture of fine diagonal streaks.
// ---------------------------------------------------------------------------

QImage renderEdge()
{
    constexpr int kS = 2;
    const float S = kS;
    Canvas c(174 * kS, 107 * kS);
    forEachSample(c.w, c.h, S, [&](int px, int py, float x, float y) {
        // The factor 0.7071 ≈ 1/√2 turns the axes by 45 degrees.
        const float u = (x + y) * 0.7071f; // along the streaks
        const float v = (x - y) * 0.7071f; // across them
        // Displacing the across coordinate by noise bends the streaks.
        const float wv = v + 2.5f * fbm(u / 22.f, v / 22.f, 501, 3);
        const float streak = ridged(u / 26.f, wv / 1.5f, 502, 3);
        const float soft = fbm(u / 40.f, wv / 6.f, 503, 3);
        // Squaring sharpens the crests; clamp01 keeps the blend between the two navy colours.
        const float k = clamp01(0.55f * streak * streak + 0.35f * (soft + 0.5f));
        c.at(px, py) = mix(Rgb{24, 34, 72}, Rgb{128, 144, 178}, k);
    });
    Canvas out = downsample(c, kS);
    matchMean(out, {51, 67, 105}, "edge");
    return toImage(out);
}

// ---------------------------------------------------------------------------
// sky.png: streaked violet sky lit from beyond its lower-left corner.
// ---------------------------------------------------------------------------

// Block means (80 x 50 pixels) the sky is fitted to; row by row from the top.
const Rgb kSkyBlocks[6][5] = {
    {{44, 38, 51}, {60, 52, 70}, {74, 64, 85}, {64, 55, 73}, {50, 43, 58}},
    {{58, 50, 68}, {86, 74, 99}, {103, 89, 116}, {84, 73, 96}, {53, 46, 60}},
    {{100, 88, 110}, {120, 106, 128}, {128, 115, 128}, {98, 86, 108}, {56, 49, 62}},
    {{165, 151, 175}, {150, 136, 152}, {133, 120, 133}, {102, 90, 110}, {58, 51, 63}},
    {{217, 204, 227}, {176, 162, 184}, {140, 126, 142}, {104, 92, 110}, {60, 53, 64}},
    {{255, 255, 255}, {233, 231, 236}, {148, 134, 150}, {106, 94, 112}, {62, 55, 65}},
};

// Smooth field through values at block centres (Catmull-Rom in both axes,
// clamped at the borders).
template <int Cols, int Rows>
Canvas smoothField(const Rgb (&knots)[Rows][Cols], int w, int h, float blockW, float blockH)
{
    // Uniform Catmull-Rom cubic through p1 (t = 0) and p2 (t = 1), with p0 and p3 setting the
    // slopes. It can overshoot the knots, and compose clamps afterwards.
    auto cr = [](Rgb p0, Rgb p1, Rgb p2, Rgb p3, float t) {
        const float t2 = t * t, t3 = t2 * t;
        return (p1 * 2.f + (p2 - p0) * t + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * t2 +
                (p1 * 3.f - p0 - p2 * 3.f + p3) * t3) *
               0.5f;
    };
    // Out-of-range indices repeat the border knot.
    auto k = [&](int i, int j) { return knots[std::clamp(j, 0, Rows - 1)][std::clamp(i, 0, Cols - 1)]; };
    Canvas out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Block units with 0 at block 0's centre: with blockW = 80, x = 40 gives 0.006 and x =
            // 39 gives -0.006.
            const float gx = (float(x) + 0.5f) / blockW - 0.5f, gy = (float(y) + 0.5f) / blockH - 0.5f;
            const int ix = int(std::floor(gx)), iy = int(std::floor(gy));
            const float fx = gx - float(ix), fy = gy - float(iy);
            Rgb rows[4];
            for (int j = 0; j < 4; ++j)
                rows[j] = cr(k(ix - 1, iy - 1 + j), k(ix, iy - 1 + j), k(ix + 1, iy - 1 + j), k(ix + 2, iy - 1 + j), fx);
            out.at(x, y) = cr(rows[0], rows[1], rows[2], rows[3], fy);
        }
    return out;
}

QImage renderSky()
{
    const int W = 400, H = 300;
    constexpr int kS = 2;
    const float S = kS;

    // Cloud texture (mean about 1) and hue shift, at twice the size.
    Canvas tex(W * kS, H * kS);
    forEachSample(tex.w, tex.h, S, [&](int px, int py, float x, float y) {
        // Streaks drift slightly upward to the right, and gather in drifts
        // with clearer sky between them.
        const float ys = y + 0.06f * x;
        const float warp = 0.8f * fbm(x / 110.f, ys / 50.f, 601, 3);
        const float streak = fbm(x / 200.f + warp, ys / 6.f, 602, 3);
        const float thin = ridged(x / 240.f + warp, ys / 3.6f, 603, 2);
        const float broad = fbm(x / 90.f, ys / 32.f, 604, 3);
        const float cover = smoothstep(-0.25f, 0.3f, fbm(x / 150.f, ys / 30.f, 605, 3));
        // Where cover is 0 only the broad term remains, leaving clearer sky between drifts.
        const float m = 1 + cover * (0.7f * streak + 0.3f * (thin - 0.3f)) + 0.16f * broad;
        // Lit crests lean lavender-pink, the gaps blue-violet.
        tex.at(px, py) = {m * (1 + 0.05f * streak), m, m * (1 - 0.04f * streak)};
    });
    const Canvas cloud = downsample(tex, kS);

    // Lens flare: rings and discs on the line from the light through the
    // middle toward the upper-right edge.
    Canvas flare(W * kS, H * kS);
    {
        struct Ghost {
            float t, radius, strength;
            bool ring;
            Rgb colour;
        };
        const Ghost ghosts[] = {{0.f, 30.f, 0.10f, true, {255, 170, 215}},  {44.f, 11.f, 0.14f, false, {160, 185, 255}},
                                {92.f, 21.f, 0.09f, false, {255, 178, 220}}, {150.f, 40.f, 0.09f, true, {150, 180, 255}},
                                {196.f, 10.f, 0.13f, false, {255, 190, 225}}, {228.f, 15.f, 0.07f, true, {170, 195, 255}}};
        const float ox = 200.f, oy = 150.f;
        const float lx = -25.f, ly = 325.f;
        const float len = std::hypot(ox - lx, oy - ly);
        // The light at (-25, 325) is about 285 pixels from the middle, so the direction is roughly
        // (0.79, -0.61).
        const float dx = (ox - lx) / len, dy = (oy - ly) / len;
        forEachSample(flare.w, flare.h, S, [&](int px, int py, float x, float y) {
            Rgb add;
            for (const Ghost &g : ghosts) {
                const float d = std::hypot(x - (ox + dx * g.t), y - (oy + dy * g.t));
                float a;
                // A ring is a 2.2-pixel Gaussian band plus a quarter-strength filled inside. A
                // disc brightens from 0.7 at its centre to 1 at its rim.
                if (g.ring)
                    a = std::exp(-std::pow((d - g.radius) / 2.2f, 2.f)) + 0.25f * smoothstep(g.radius, g.radius - 3, d);
                else
                    a = smoothstep(g.radius, g.radius - 2.f, d) * (0.7f + 0.3f * d / g.radius);
                add = add + g.colour * (g.strength * a);
            }
            flare.at(px, py) = add;
        });
    }
    const Canvas flareLo = downsample(flare, kS);

    // Pure white glare in the lower-left corner with a short bloom.
    Field glare(W, H);
    {
        Canvas g(W * kS, H * kS);
        forEachSample(g.w, g.h, S, [&](int px, int py, float x, float y) {
            // The glare is an ellipse 140 by 64 pixels around the lower-left corner, white inside,
            // then fading exponentially.
            const float e = std::hypot(x / 140.f, (300.f - y) / 64.f);
            const float v = e <= 1 ? 1.f : std::exp(-(e - 1) * 3.f);
            g.at(px, py) = {v, v, v};
        });
        const Canvas gl = downsample(g, kS);
        // The three channels are equal, so red alone carries the share.
        for (size_t i = 0; i < glare.v.size(); ++i)
            glare.v[i] = gl.p[i].r;
    }

    // Fit a smooth gain field so the block means land on the table.
    Rgb gain[6][5];
    for (auto &row : gain)
        for (auto &g : row)
            g = {1, 1, 1};
    // The table, smoothed, is the starting colour; the gains correct what clouds, flare and glare
    // move away from it.
    const Canvas light = smoothField<5, 6>(kSkyBlocks, W, H, 80.f, 50.f);
    Canvas out(W, H);
    auto compose = [&]() {
        const Canvas gf = smoothField<5, 6>(gain, W, H, 80.f, 50.f);
        for (size_t i = 0; i < out.p.size(); ++i) {
            // Glare mixes toward white after the gain, so glare-dominated blocks hardly respond to
            // their gain; the clamp to 0.3..3 below bounds them.
            Rgb v = light.p[i] * cloud.p[i] * gf.p[i] + flareLo.p[i];
            v = mix(v, Rgb{255, 255, 255}, glare.v[i]);
            out.p[i] = {clampf(v.r, 0, 255), clampf(v.g, 0, 255), clampf(v.b, 0, 255)};
        }
    };
    // A fixed 80 passes, each a partial step (ratio to the power 0.7), since a block's gain
    // spreads into its neighbours through the smooth field. For example, a ratio of 1.1 moves the
    // gain by about 1.069.
    for (int iter = 0; iter < 80; ++iter) {
        compose();
        for (int by = 0; by < 6; ++by)
            for (int bx = 0; bx < 5; ++bx) {
                Rgb m;
                for (int y = by * 50; y < by * 50 + 50; ++y)
                    for (int x = bx * 80; x < bx * 80 + 80; ++x)
                        m = m + out.at(x, y);
                // 1/4000 is one over the 80 by 50 pixels of a block.
                m = m * (1.f / 4000.f);
                for (float Rgb::*ch : kChannels) {
                    // The floor of 1 keeps a black block from dividing by zero.
                    const float ratio = (kSkyBlocks[by][bx].*ch) / std::max(1.f, m.*ch);
                    gain[by][bx].*ch = clampf(gain[by][bx].*ch * std::pow(ratio, 0.7f), 0.3f, 3.f);
                }
            }
    }
    // The loop updates the gains after its last compose, so one more pass applies them.
    compose();
    const QImage img = toImage(out);
    float worst = 0;
    int worstX = 0, worstY = 0;
    for (int by = 0; by < 6; ++by)
        for (int bx = 0; bx < 5; ++bx) {
            // Measures the rounded 8-bit pixels as saved, not the floats the fit used.
            const Canvas q = fromImage(img.copy(bx * 80, by * 50, 80, 50));
            const Rgb m = meanColour(q);
            for (float Rgb::*ch : kChannels)
                if (std::fabs(m.*ch - kSkyBlocks[by][bx].*ch) > worst) {
                    worst = std::fabs(m.*ch - kSkyBlocks[by][bx].*ch);
                    worstX = bx;
                    worstY = by;
                }
        }
    std::printf("sky: block means within %.2f levels of the table (worst: column %d, row %d)\n", double(worst),
                worstX, worstY);
    return img;
}

// ---------------------------------------------------------------------------
// Program icon
// ---------------------------------------------------------------------------

// Ground plus fifteen of the classic sixteen display colours; index 0 is the
// transparent ground.
const QRgb kIconPalette[16] = {
    qRgba(0, 0, 0, 0),       qRgb(0, 0, 0),       qRgb(128, 0, 0),     qRgb(0, 128, 0),
    qRgb(128, 128, 0),       qRgb(0, 0, 128),     qRgb(128, 0, 128),   qRgb(0, 128, 128),
    qRgb(192, 192, 192),     qRgb(128, 128, 128), qRgb(255, 0, 0),     qRgb(0, 255, 0),
    qRgb(255, 255, 0),       qRgb(0, 0, 255),     qRgb(0, 255, 255),   qRgb(255, 255, 255),
};

// The window sheet at a slant. Each pixel takes the layer covering most of
// it (4x4 samples), and the outline is traced on that label map, so edges
// stay one clean pixel wide at any size and every pixel is a palette colour.
QImage drawIcon(int size, bool mono)
{
    // The order matters. `>= Body` means a sheet pixel (Body or Strip), and max_element returns
    // the first largest count, so a tie goes to the layer earlier in this list.
    enum Layer { None, Shadow, Edge, Body, Strip };
    // The geometry is laid out on a 32-pixel grid and scaled; at size 16, k = 0.5.
    const float k = float(size) / 32.f;
    QTransform toSheet;
    toSheet.translate(15.5 * k, 15.0 * k);
    toSheet.rotate(-15);
    // The transform is built sheet to pixel (centre at (15.5k, 15k), turned by -15 degrees) and
    // then inverted, so it maps pixel positions into the sheet's own axes.
    toSheet = toSheet.inverted();
    const QRectF body(-11.5 * k, -9.0 * k, 23.0 * k, 17.5 * k);
    // At 16 pixels the strip is 3.75 pixels tall instead of 2.75 at that scale; the shadow offset
    // is in whole pixels and is not scaled.
    const float stripH = (size >= 32 ? 5.5f : 7.5f) * k;
    const float shadowOff = size >= 32 ? 3.f : 2.f;
    auto layerAt = [&](float x, float y) {
        auto inBody = [&](float dx, float dy) { return body.contains(toSheet.map(QPointF(x - dx, y - dy))); };
        if (inBody(0, 0))
            return toSheet.map(QPointF(x, y)).y() < body.top() + stripH ? Strip : Body;
        // The body moved by one pixel less than the shadow gives a one-pixel Edge band along the
        // shadow's inner side.
        if (inBody(shadowOff - 1, shadowOff - 1))
            return Edge;
        if (inBody(shadowOff, shadowOff))
            return Shadow;
        return None;
    };
    std::vector<int> label(size_t(size * size), None);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Each pixel counts the layers at 4 by 4 sample points and takes the most common.
            int count[5] = {0, 0, 0, 0, 0};
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    ++count[layerAt(float(x) + (float(i) + 0.5f) / 4.f, float(y) + (float(j) + 0.5f) / 4.f)];
            label[size_t(y * size + x)] = int(std::max_element(count, count + 5) - count);
        }
    auto at = [&](int x, int y) {
        // Positions outside the icon read as None, so sheet pixels on the icon's border get
        // outlined.
        return (x < 0 || y < 0 || x >= size || y >= size) ? int(None) : label[size_t(y * size + x)];
    };

    // Palette indices: see kIconPalette (colour) and the mono table below.
    const uint transparent = 0, black = 1;
    // In the mono table 0 is transparent, 1 black and 2 white, so silver becomes white and cyan
    // and grey become black.
    const uint white = mono ? 2 : 15, cyan = mono ? 1 : 14, silver = mono ? 2 : 8, grey = mono ? 1 : 9;
    QImage out(size, size, QImage::Format_Indexed8);
    if (mono)
        out.setColorTable({qRgba(0, 0, 0, 0), qRgb(0, 0, 0), qRgb(255, 255, 255)});
    else
        out.setColorTable(QList<QRgb>(std::begin(kIconPalette), std::end(kIconPalette)));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int l = at(x, y);
            const bool sheet = l == Body || l == Strip;
            uint c = transparent;
            if (sheet) {
                // A sheet pixel with any 4-neighbour outside the sheet is outline.
                const bool border = !(at(x - 1, y) >= Body && at(x + 1, y) >= Body && at(x, y - 1) >= Body &&
                                      at(x, y + 1) >= Body);
                // A dark rule under the title strip.
                const bool rule = l == Body && at(x, y - 1) == Strip;
                c = (border || rule) ? black : (l == Strip ? cyan : white);
            } else if (l == Edge) {
                c = silver;
            } else if (l == Shadow) {
                // With only two colours the shadow becomes a black checkerboard.
                c = (!mono || ((x + y) & 1) == 0) ? grey : transparent;
            }
            // For Indexed8 setPixel takes the palette index.
            out.setPixel(x, y, c);
        }
    return out;
}

// Qt's ICO writer stores one image per file; several are joined by merging
// their directory entries and payloads.
bool writeIco(const QString &path, const std::vector<QImage> &images)
{
    std::vector<QByteArray> entries, payloads;
    for (const QImage &img : images) {
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        QImageWriter writer(&buf, "ico");
        if (!writer.write(img))
            return false;
        const QByteArray one = buf.data();
        // An ICO file starts with a 6-byte header whose count sits at offset 4, followed by
        // 16-byte directory entries. Only a single-image file of at least 22 bytes is accepted.
        if (one.size() < 22 || qFromLittleEndian<quint16>(one.constData() + 4) != 1)
            return false;
        const QByteArray entry = one.mid(6, 16);
        // Bytes 8..11 of an entry hold the payload size and 12..15 its offset in the file.
        const quint32 size = qFromLittleEndian<quint32>(entry.constData() + 8);
        const quint32 offset = qFromLittleEndian<quint32>(entry.constData() + 12);
        QByteArray payload = one.mid(int(offset), int(size));
        // The writer leaves the row padding of the transparency mask
        // uninitialised; rebuild the mask so the file is reproducible.
        const QImage argb = img.convertToFormat(QImage::Format_ARGB32);
        const int w = argb.width(), h = argb.height();
        // The payload begins with a 40-byte bitmap info header: bit count at offset 14 and colours
        // used at 32. Then come the palette (4 bytes per colour, 2^bpp when 0), the colour rows
        // and the one-bit mask. All rows are padded to 4 bytes. For example, 16 pixels at 8 bits
        // take 16 bytes a row, and the mask row is 4 bytes of which 2 hold pixels.
        const int bpp = qFromLittleEndian<quint16>(payload.constData() + 14);
        const quint32 colours = qFromLittleEndian<quint32>(payload.constData() + 32);
        const int paletteBytes = bpp <= 8 ? 4 * int(colours ? colours : (1u << bpp)) : 0;
        const int xorBytes = ((w * bpp + 31) / 32) * 4 * h;
        const int maskRow = ((w + 31) / 32) * 4;
        const int maskStart = 40 + paletteBytes + xorBytes;
        if (payload.size() < maskStart + maskRow * h)
            return false;
        for (int row = 0; row < h; ++row) {
            char *dst = payload.data() + maskStart + row * maskRow;
            std::fill(dst, dst + maskRow, '\0');
            const int y = h - 1 - row; // bitmaps are stored bottom-up
            for (int x = 0; x < w; ++x)
                if (qAlpha(argb.pixel(x, y)) < 128)
                    dst[x / 8] = char(uchar(dst[x / 8]) | (0x80u >> (x % 8)));
        }
        entries.push_back(entry);
        payloads.push_back(payload);
    }
    // The new header is reserved 0, type 1 and the image count. Payloads follow all the entries in
    // entry order, so with three images the first starts at 6 + 48 = 54.
    QByteArray out(6, '\0');
    qToLittleEndian<quint16>(0, out.data());
    qToLittleEndian<quint16>(1, out.data() + 2);
    qToLittleEndian<quint16>(quint16(images.size()), out.data() + 4);
    quint32 offset = quint32(6 + 16 * images.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        QByteArray e = entries[i];
        qToLittleEndian<quint32>(offset, e.data() + 12);
        out += e;
        offset += quint32(payloads[i].size());
    }
    for (const QByteArray &pl : payloads)
        out += pl;
    QFile f(path);
    // Succeeds only if the whole buffer is written.
    return f.open(QIODevice::WriteOnly) && f.write(out) == out.size();
}

// ---------------------------------------------------------------------------

bool save(const QImage &img, const QDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    // Any save failure is reported and returned, and main carries it into its exit code.
    if (!img.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("wrote %s (%dx%d)\n", qPrintable(path), img.width(), img.height());
    return true;
}

QString loadFont(const QString &file)
{
    const int id = QFontDatabase::addApplicationFont(file);
    // A font file can register several families; the first is used. An empty name signals failure
    // to main.
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        std::fprintf(stderr, "cannot load font %s\n", qPrintable(file));
        return {};
    }
    return families.first();
}

} // namespace

int main(int argc, char **argv)
{
    // Rendering needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object exists before any font is loaded or text is laid out.
    QGuiApplication app(argc, argv);
    // Exit codes: 2 for wrong usage, 1 for a directory, font or write failure, and 0 otherwise.
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s OUT_DIR BRUSH_FONT SCRIPT_FONT\n", argv[0]);
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.exists() && !QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    gBrushFamily = loadFont(QString::fromLocal8Bit(argv[2]));
    gScriptFamily = loadFont(QString::fromLocal8Bit(argv[3]));
    if (gBrushFamily.isEmpty() || gScriptFamily.isEmpty())
        return 1;

    // `ok &=` lets every file be attempted after a failure while still failing the run.
    bool ok = true;
    const QImage tower = renderTower();
    ok &= save(tower, dir, "tower.png");
    {
        // Same picture, every channel nudged up a few levels.
        QImage clip = tower.copy();
        for (int y = 0; y < clip.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(clip.scanLine(y));
            for (int x = 0; x < clip.width(); ++x)
                line[x] = qRgb(std::min(255, qRed(line[x]) + 3), std::min(255, qGreen(line[x]) + 3),
                               std::min(255, qBlue(line[x]) + 3));
        }
        ok &= save(clip, dir, "clip_start.png");
    }
    ok &= save(renderCastle(), dir, "castle.png");
    ok &= save(renderTitle(), dir, "title.png");

    struct Word {
        const char *file;
        const char *text;
        float darkness;
    };
    const Word words[] = {{"word_reset.png", "RESET", 0.f},   {"word_squire.png", "SQUIRE", 0.3f},
                          {"word_knight.png", "KNIGHT", 0.f}, {"word_hint.png", "HINT", 0.f},
                          {"word_quit.png", "QUIT", 0.f}};
    // The seed is bumped before each call, so the five words get 710 to 750; HELP, a larger board,
    // uses 790.
    uint32_t seed = 700;
    for (const Word &w : words)
        ok &= save(renderWord(QString::fromLatin1(w.text), 96, 34, QRectF(8, 4, 80, 26), w.darkness, seed += 10), dir,
                   QString::fromLatin1(w.file));
    ok &= save(renderWord(QStringLiteral("HELP"), 109, 60, QRectF(25, 18.5, 61, 22.5), 0.f, 790), dir,
               QStringLiteral("word_help.png"));

    ok &= save(renderEdge(), dir, "edge.png");
    ok &= save(renderSky(), dir, "sky.png");

    const QImage mono32 = drawIcon(32, true);
    const QImage icon32 = drawIcon(32, false);
    const QImage icon16 = drawIcon(16, false);
    ok &= save(mono32, dir, "icon_32_mono.png");
    ok &= save(icon32, dir, "icon_32.png");
    ok &= save(icon16, dir, "icon_16.png");
    // The ICO holds the 32-pixel colour, 16-pixel colour and 32-pixel mono images in that order. A
    // failure here only prints a message and does not change the exit code.
    if (writeIco(dir.filePath("quillorn.ico"), {icon32, icon16, mono32}))
        std::printf("wrote %s\n", qPrintable(dir.filePath("quillorn.ico")));
    else
        std::printf("skipped quillorn.ico: this Qt cannot write ICO files\n");
    return ok ? 0 : 1;
}
