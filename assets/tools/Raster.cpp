/*
 * Float colour and coverage buffers and the steps between them and Qt images: colour ramps, a
 * three-pass box blur approximating a Gaussian, block-averaging of supersampled canvases,
 * conversion to and from QImage, per-channel gamma to hit a target mean, rasterising painter paths
 * into coverage fields, and a similarity check over a 5 by 5 tile grid. A typical picture is
 * rendered at k samples per pixel, downsampled by k, composited with coverage fields, then
 * converted by toImage.
 */
#include "Raster.h"

#include <QPainter>

#include <cstdio>
#include <cstdlib>

namespace quillorn::assets {

namespace {

// Rounds to the nearest 8-bit level after clamping, so 255.6 gives 255 and -3 gives 0.
int to8(float v) { return int(std::lround(std::clamp(v, 0.f, 255.f))); }

// One box-blur pass along a line with clamped ends.
void boxLine(const float* source, float* target, int count, int stride, int radius) {
    // Prefix sums over the line extended by `radius` at both ends, with indices clamped so edge
    // values repeat; each output is then the mean of 2 * radius + 1 samples. With count 4 and
    // radius 1, output 0 averages source 0, source 0 and source 1.
    std::vector<double> prefix(std::size_t(count + 2 * radius + 1), 0.0);
    for (int i = -radius; i < count + radius; ++i)
        prefix[std::size_t(i + radius + 1)] =
            prefix[std::size_t(i + radius)] + source[std::size_t(std::clamp(i, 0, count - 1)) * std::size_t(stride)];
    const double inverse = 1.0 / (2 * radius + 1);
    for (int i = 0; i < count; ++i)
        target[std::size_t(i) * std::size_t(stride)] =
            float((prefix[std::size_t(i + 2 * radius + 1)] - prefix[std::size_t(i)]) * inverse);
}

}  // namespace

// Stops must be non-empty and ascending in t; t outside the stops takes the end colour. A repeated
// t acts as a hard edge: the earlier stop already returns, so the zero-width span is never divided
// by.
Rgb ramp(std::initializer_list<Stop> stops, float t) {
    const Stop* stop = stops.begin();
    if (t <= stop->t) return stop->colour;
    for (++stop; stop != stops.end(); ++stop)
        if (t <= stop->t) return lerp(stop[-1].colour, stop->colour, (t - stop[-1].t) / (stop->t - stop[-1].t));
    return stops.end()[-1].colour;
}

void blur(Field& field, float sigma) {
    // Three passes of width w = 2r + 1 give variance (w^2 - 1) / 4, so r is solved from sigma and
    // rounded: sigma 2.2 gives sqrt(20.36) = 4.51 and r = 2.
    const int radius = std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    std::vector<float> rows(field.values.size());
    const int w = field.width, h = field.height;
    // Each pass blurs rows into `rows`, then columns back into `field`, so `field` holds the
    // result after every pass.
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            boxLine(&field.values[std::size_t(y) * std::size_t(w)], &rows[std::size_t(y) * std::size_t(w)], w, 1, radius);
        for (int x = 0; x < w; ++x) boxLine(&rows[std::size_t(x)], &field.values[std::size_t(x)], h, w, radius);
    }
}

Canvas downsample(const Canvas& canvas, int k) {
    // Integer division drops pixels past the last whole k by k block; 560 by 420 at k = 2 gives
    // 280 by 210.
    Canvas out(canvas.width / k, canvas.height / k);
    const float inverse = 1.0f / float(k * k);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            Rgb sum;
            for (int j = 0; j < k; ++j)
                for (int i = 0; i < k; ++i) sum = sum + canvas.at(x * k + i, y * k + j);
            out.at(x, y) = sum * inverse;
        }
    return out;
}

QImage toImage(const Canvas& canvas) {
    QImage image(canvas.width, canvas.height, QImage::Format_RGB32);
    for (int y = 0; y < canvas.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < canvas.width; ++x) {
            const Rgb& p = canvas.at(x, y);
            line[x] = qRgb(to8(p.r), to8(p.g), to8(p.b));
        }
    }
    return image;
}

QImage toImage(const ClearCanvas& canvas) {
    QImage image(canvas.width, canvas.height, QImage::Format_ARGB32);
    for (int y = 0; y < canvas.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < canvas.width; ++x) {
            const Rgba& p = canvas.at(x, y);
            const int alpha = to8(255 * p.alpha);
            // Colour is stored multiplied by alpha and divided back out for the unpremultiplied
            // format; pixels whose alpha rounds to 0 are written black, avoiding a division by
            // zero.
            const Rgb c = alpha == 0 ? Rgb{} : p.colour * (1 / p.alpha);
            line[x] = qRgba(to8(c.r), to8(c.g), to8(c.b), alpha);
        }
    }
    return image;
}

Canvas fromImage(const QImage& source) {
    // Converting first lets any source format be read as 8-bit RGB; alpha is discarded.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    Canvas canvas(image.width(), image.height());
    for (int y = 0; y < canvas.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < canvas.width; ++x)
            canvas.at(x, y) = {float(qRed(line[x])), float(qGreen(line[x])), float(qBlue(line[x]))};
    }
    return canvas;
}

Rgb meanColour(const Canvas& canvas) {
    double sum[3] = {0, 0, 0};
    for (const Rgb& p : canvas.values)
        for (int channel = 0; channel < 3; ++channel) sum[channel] += to8(p.*kChannels[channel]);
    const double n = double(canvas.values.size());
    return {float(sum[0] / n), float(sum[1] / n), float(sum[2] / n)};
}

void matchMean(Canvas& canvas, Rgb target, const char* name) {
    for (float Rgb::* channel : kChannels) {
        const float want = target.*channel;
        auto meanFor = [&](float gamma) {
            double sum = 0;
            for (const Rgb& p : canvas.values) sum += 255.0 * std::pow(clamp01(p.*channel / 255.f), gamma);
            return sum / double(canvas.values.size());
        };
        // Bisects log gamma in [0.2, 5]: raising values in [0, 1] to a larger gamma darkens them,
        // so a mean above the target moves the lower bound up. A target out of reach leaves gamma
        // at a bound.
        float low = std::log(0.2f), high = std::log(5.0f);
        for (int i = 0; i < 50; ++i) {
            const float middle = 0.5f * (low + high);
            (meanFor(std::exp(middle)) > want ? low : high) = middle;
        }
        const float gamma = std::exp(0.5f * (low + high));
        std::printf("%s: mean %5.1f -> %5.1f with gamma %.3f\n", name, meanFor(1.f), double(want), double(gamma));
        for (Rgb& p : canvas.values) p.*channel = 255.f * std::pow(clamp01(p.*channel / 255.f), gamma);
    }
}

QPainterPath polygonPath(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

Field rasterise(const QPainterPath& path, int width, int height, float scale) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter is scoped so it finishes painting before the pixels are read; white fill
        // makes alpha alone carry the antialiased coverage, in [0, 1].
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        painter.fillPath(path, Qt::white);
    }
    Field coverage(width, height);
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) coverage.at(x, y) = float(qAlpha(line[x])) / 255.f;
    }
    return coverage;
}

double smallestTilePairDistance(const QImage& picture) {
    // Splits the picture into 5 by 5 tiles and returns the smallest mean absolute channel
    // difference over all 300 tile pairs, so a low value means two tiles look nearly alike. Tile a
    // sits at row a / 5, column a % 5; pixels past the last whole tile are ignored.
    constexpr int kSide = 5;
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const int tileWidth = image.width() / kSide, tileHeight = image.height() / kSide;
    auto distance = [&](int a, int b) {
        long long sum = 0;
        for (int y = 0; y < tileHeight; ++y) {
            const auto* lineA = reinterpret_cast<const QRgb*>(image.constScanLine((a / kSide) * tileHeight + y));
            const auto* lineB = reinterpret_cast<const QRgb*>(image.constScanLine((b / kSide) * tileHeight + y));
            for (int x = 0; x < tileWidth; ++x) {
                const QRgb p = lineA[(a % kSide) * tileWidth + x], q = lineB[(b % kSide) * tileWidth + x];
                sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            }
        }
        return double(sum) / (3.0 * tileWidth * tileHeight);
    };
    // 255 is the largest possible distance, so any pair replaces it.
    double smallest = 255;
    for (int a = 0; a < kSide * kSide; ++a)
        for (int b = a + 1; b < kSide * kSide; ++b) smallest = std::min(smallest, distance(a, b));
    return smallest;
}

}  // namespace quillorn::assets
