#include "Icons.h"

#include <QPainterPathStroker>

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTransform>
#include <QtEndian>

#include <algorithm>
#include <iterator>

#include "Raster.h"

namespace quillorn::assets {

namespace {

// The transparent ground plus fifteen of the classic sixteen display colours.
const QRgb kPalette[16] = {
    qRgba(0, 0, 0, 0), qRgb(0, 0, 0),       qRgb(128, 0, 0),     qRgb(0, 128, 0),
    qRgb(128, 128, 0), qRgb(0, 0, 128),     qRgb(128, 0, 128),   qRgb(0, 128, 128),
    qRgb(192, 192, 192), qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),
    qRgb(255, 255, 0), qRgb(0, 0, 255),     qRgb(0, 255, 255),   qRgb(255, 255, 255),
};

// The 16-pixel icon, a pixel a letter: . ground, k black, w white, c cyan,
// s silver, g dark grey. The slant steps one pixel every four, evenly.
const char* const kIcon16[16] = {
    "................",
    "................",
    ".........kkkk...",
    ".....kkkkcccks..",
    ".kkkkcccccccksg.",
    ".kccccccckkkksg.",
    ".kccckkkkwwwwkg.",
    ".kkkkwwwwwwwwks.",
    "..kwwwwwwwwwwksg",
    "..kwwwwwwwkkkksg",
    "..kwwwkkkksssssg",
    "..kkkksssssggggg",
    "...ssssggggg....",
    "....gggg........",
    "................",
    "................",
};

QImage indexedImage(int size, const QList<QRgb>& colours) {
    QImage image(size, size, QImage::Format_Indexed8);
    image.setColorTable(colours);
    return image;
}

}  // namespace

QImage drawIcon16() {
    QImage image = indexedImage(16, QList<QRgb>(std::begin(kPalette), std::end(kPalette)));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const char letter = kIcon16[y][x];
            image.setPixel(x, y, letter == 'k' ? 1 : letter == 'w' ? 15 : letter == 'c' ? 14 : letter == 's' ? 8
                                 : letter == 'g' ? 9 : 0);
        }
    return image;
}

// Each pixel takes the layer that covers most of it (4 by 4 samples) and the
// outline is traced on that map of layers, so edges stay one clean pixel wide
// and every pixel is a palette colour.
QImage drawIcon32(bool mono) {
    enum Layer { None, Shadow, Edge, Body, Strip };
    constexpr int size = 32;
    QTransform toSheet;
    toSheet.translate(15.5, 15.0);
    toSheet.rotate(-15);
    toSheet = toSheet.inverted();
    const QRectF body(-11.5, -9.0, 23.0, 17.5);
    const float stripHeight = 5.5f;
    const float shadowOffset = 3.f;
    auto layerAt = [&](float x, float y) {
        auto inBody = [&](float dx, float dy) { return body.contains(toSheet.map(QPointF(x - dx, y - dy))); };
        if (inBody(0, 0)) return toSheet.map(QPointF(x, y)).y() < body.top() + stripHeight ? Strip : Body;
        if (inBody(shadowOffset - 1, shadowOffset - 1)) return Edge;
        if (inBody(shadowOffset, shadowOffset)) return Shadow;
        return None;
    };
    std::vector<int> layers(std::size_t(size * size), None);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int count[5] = {0, 0, 0, 0, 0};
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    ++count[layerAt(float(x) + (float(i) + 0.5f) / 4.f, float(y) + (float(j) + 0.5f) / 4.f)];
            layers[std::size_t(y * size + x)] = int(std::max_element(count, count + 5) - count);
        }
    auto at = [&](int x, int y) {
        return (x < 0 || y < 0 || x >= size || y >= size) ? int(None) : layers[std::size_t(y * size + x)];
    };

    // Indexes into kPalette, or into the black and white table.
    const uint transparent = 0, black = 1;
    const uint white = mono ? 2 : 15, cyan = mono ? 1 : 14, silver = mono ? 2 : 8, grey = mono ? 1 : 9;
    QImage out = indexedImage(size, mono ? QList<QRgb>{qRgba(0, 0, 0, 0), qRgb(0, 0, 0), qRgb(255, 255, 255)}
                                         : QList<QRgb>(std::begin(kPalette), std::end(kPalette)));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int layer = at(x, y);
            uint colour = transparent;
            if (layer == Body || layer == Strip) {
                const bool border = !(at(x - 1, y) >= Body && at(x + 1, y) >= Body && at(x, y - 1) >= Body &&
                                      at(x, y + 1) >= Body);
                // A dark rule under the title strip.
                const bool rule = layer == Body && at(x, y - 1) == Strip;
                colour = (border || rule) ? black : (layer == Strip ? cyan : white);
            } else if (layer == Edge) {
                colour = silver;
            } else if (layer == Shadow) {
                // With only two colours the shadow becomes a black checkerboard.
                colour = (!mono || ((x + y) & 1) == 0) ? grey : transparent;
            }
            out.setPixel(x, y, colour);
        }
    return out;
}

QImage drawLargeIcon(int size) {
    // Drawn in the 32-pixel icon's units, scaled to the size.
    const double unit = size / 32.0;
    const QRectF body(-11.5, -9.0, 23.0, 17.5);
    const QRectF strip(body.left(), body.top(), body.width(), 5.0);
    QTransform toIcon;
    toIcon.scale(unit, unit);
    toIcon.translate(15.0, 14.5);
    toIcon.rotate(-15);
    const QTransform toSheet = toIcon.inverted();
    auto rectangle = [](const QRectF& r) {
        QPainterPath path;
        path.addRect(r);
        return path;
    };
    const QPainterPath sheet = toIcon.map(rectangle(body));
    auto coverage = [&](const QPainterPath& path) { return rasterise(path, size, size, 1.f); };
    // A linear gradient in the sheet's units, taken at the pixel centres.
    auto gradient = [&](QPointF from, QPointF to, Rgb start, Rgb end) {
        const QPointF along = to - from;
        const double lengthSquared = QPointF::dotProduct(along, along);
        return [=](int x, int y) {
            const QPointF p = toSheet.map(QPointF(x + 0.5, y + 0.5)) - from;
            return lerp(start, end, clamp01(float(QPointF::dotProduct(p, along) / lengthSquared)));
        };
    };

    ClearCanvas canvas(size, size);
    // A soft dark grey shadow at the lower right.
    Field shadow = coverage(sheet.translated(2.4 * unit, 2.6 * unit));
    blur(shadow, float(0.9 * unit));
    paintOver(canvas, shadow, Rgb{72, 72, 80}, 190.f / 255);
    // The silver edge: the sheet's thickness, seen below and to the right.
    paintOver(canvas, coverage(sheet.translated(1.1 * unit, 1.2 * unit)), Rgb{176, 180, 188});
    // The paper, greying toward the lower right, and the title strip.
    paintOver(canvas, coverage(sheet), gradient(body.topLeft(), body.bottomRight(), {255, 255, 255}, {226, 230, 236}));
    paintOver(canvas, coverage(toIcon.map(rectangle(strip))),
              gradient(strip.topLeft(), strip.bottomLeft(), {120, 255, 255}, {0, 200, 230}));
    // Black ink: the rule under the strip, then the outline.
    QPainterPathStroker pen;
    pen.setWidth(0.8);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    QPainterPath rule(strip.bottomLeft());
    rule.lineTo(strip.bottomRight());
    for (const QPainterPath& line : {rule, rectangle(body)})
        paintOver(canvas, coverage(toIcon.map(pen.createStroke(line))), Rgb{0, 0, 0});
    return toImage(canvas);
}

// Qt's ICO writer stores one image a file; several are joined by merging
// their directory entries and payloads.
bool writeIco(const QString& path, const std::vector<QImage>& images) {
    std::vector<QByteArray> entries, payloads;
    for (const QImage& image : images) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "ico");
        if (!writer.write(image)) return false;
        const QByteArray one = buffer.data();
        if (one.size() < 22 || qFromLittleEndian<quint16>(one.constData() + 4) != 1) return false;
        const QByteArray entry = one.mid(6, 16);
        const quint32 size = qFromLittleEndian<quint32>(entry.constData() + 8);
        const quint32 offset = qFromLittleEndian<quint32>(entry.constData() + 12);
        QByteArray payload = one.mid(int(offset), int(size));
        // The writer leaves the row padding of the transparency mask
        // uninitialised: rebuild the mask so that the file is reproducible.
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        const int w = argb.width(), h = argb.height();
        const int bitsPerPixel = qFromLittleEndian<quint16>(payload.constData() + 14);
        const quint32 colours = qFromLittleEndian<quint32>(payload.constData() + 32);
        const int paletteBytes = bitsPerPixel <= 8 ? 4 * int(colours ? colours : (1u << bitsPerPixel)) : 0;
        const int pixelBytes = ((w * bitsPerPixel + 31) / 32) * 4 * h;
        const int maskRowBytes = ((w + 31) / 32) * 4;
        const int maskStart = 40 + paletteBytes + pixelBytes;
        if (payload.size() < maskStart + maskRowBytes * h) return false;
        for (int row = 0; row < h; ++row) {
            char* mask = payload.data() + maskStart + row * maskRowBytes;
            std::fill(mask, mask + maskRowBytes, '\0');
            const int y = h - 1 - row;  // bitmaps are stored bottom-up
            for (int x = 0; x < w; ++x)
                if (qAlpha(argb.pixel(x, y)) < 128) mask[x / 8] = char(uchar(mask[x / 8]) | (0x80u >> (x % 8)));
        }
        entries.push_back(entry);
        payloads.push_back(payload);
    }
    QByteArray out(6, '\0');
    qToLittleEndian<quint16>(0, out.data());
    qToLittleEndian<quint16>(1, out.data() + 2);
    qToLittleEndian<quint16>(quint16(images.size()), out.data() + 4);
    auto offset = quint32(6 + 16 * images.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        QByteArray entry = entries[i];
        qToLittleEndian<quint32>(offset, entry.data() + 12);
        out += entry;
        offset += quint32(payloads[i].size());
    }
    for (const QByteArray& payload : payloads) out += payload;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

}  // namespace quillorn::assets
