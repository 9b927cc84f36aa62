#include "Lettering.h"

#include <QFont>

#include "Noise.h"
#include "Raster.h"

namespace quillorn::assets {

namespace {

// The outline of `text`, scaled and centred into `box`. The text keeps its
// proportions unless it is too wide; then it is narrowed (down to
// `narrowest` of its natural width) before it is made smaller.
QPainterPath fittedText(const QString& family, bool bold, const QString& text, const QRectF& box,
                        float narrowest = 0.75f) {
    QFont font(family);
    font.setPixelSize(100);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF bounds = path.boundingRect();
    float sy = float(box.height() / bounds.height());
    float sx = sy;
    if (bounds.width() * sx > box.width()) {
        sx = float(box.width() / bounds.width());
        if (sx < sy * narrowest) sy = sx / narrowest;
    }
    QTransform transform;
    transform.translate(box.center().x(), box.center().y());
    transform.scale(sx, sy);
    transform.translate(-bounds.center().x(), -bounds.center().y());
    return transform.map(path);
}

// How much of the sky's light falls at (x, y): most toward the lower left.
float titleLight(float x, float y) { return clamp01(0.55f * (1 - x / 280.f) + 0.5f * (y / 210.f)); }

}  // namespace

QImage renderTitle(const Fonts& fonts) {
    constexpr int kSamples = 2;
    constexpr float kScale = kSamples;
    Canvas canvas(280 * kSamples, 210 * kSamples);
    forEachSample(canvas.width, canvas.height, kScale, [&](int px, int py, float x, float y) {
        Rgb colour = ramp({{0.f, {16, 6, 40}},
                           {0.35f, {44, 20, 88}},
                           {0.62f, {92, 56, 152}},
                           {0.85f, {158, 124, 204}},
                           {1.f, {196, 174, 230}}},
                          titleLight(x, y));
        const float streak = fbm(x / 120.f + fbm(x / 60.f, y / 30.f, 201, 2), y / 6.f, 202, 4);
        colour = colour * (1 + 0.22f * streak);
        // Glow in the lower-left corner: a white core fading smoothly, with no
        // edge anywhere, into the halo above it.
        const float e = std::hypot(x / 84.f, (214 - y) / 54.f);
        const float fade = 1 - std::exp(-e * e);
        canvas.at(px, py) = lerp(colour, Rgb{255, 255, 255}, 1 - fade * fade * fade);
    });
    // Stars, fewer where the sky is bright.
    Sequence sequence(303);
    for (int i = 0; i < 90; ++i) {
        const float sx = sequence.range(0, 280), sy = sequence.range(0, 190);
        const float brightness = sequence.range(0.35f, 1.f) * (1 - titleLight(sx, sy));
        const float radius = sequence.next() < 0.15f ? 1.2f : 0.7f;
        for (int py = int((sy - 3) * kScale); py <= int((sy + 3) * kScale); ++py)
            for (int px = int((sx - 3) * kScale); px <= int((sx + 3) * kScale); ++px) {
                if (px < 0 || py < 0 || px >= canvas.width || py >= canvas.height) continue;
                const float d = std::hypot((float(px) + 0.5f) / kScale - sx, (float(py) + 0.5f) / kScale - sy);
                const float k = brightness * std::exp(-(d * d) / (radius * radius));
                canvas.at(px, py) = lerp(canvas.at(px, py), Rgb{255, 250, 255}, clamp01(k));
            }
    }
    Canvas small = fromImage(toImage(downsample(canvas, kSamples)));

    QPainterPath lettering = fittedText(fonts.brush, false, QStringLiteral("Quillorn"), QRectF(36, 20, 208, 50));
    lettering.addPath(
        fittedText(fonts.script, true, QStringLiteral("A sliding picture puzzle"), QRectF(20, 86, 240, 28)));
    lettering.addPath(
        fittedText(fonts.script, true, QStringLiteral("Shift the rows, restore the view"), QRectF(12, 126, 256, 23)));
    // A soft dark halo keeps the white script legible on the lighter lilac sky.
    Field shadow = rasterise(lettering.translated(0.8, 1.2), 280, 210, 1.f);
    blur(shadow, 2.2f);
    for (std::size_t i = 0; i < small.values.size(); ++i)
        small.values[i] = small.values[i] * (1 - 0.55f * clamp01(shadow.values[i] * 1.6f)) +
                          Rgb{20, 4, 40} * (0.25f * clamp01(shadow.values[i]));
    paintOver(small, rasterise(lettering, 280, 210, 1.f), Rgb{255, 255, 255});
    return toImage(small);
}

QImage renderWord(const Fonts& fonts, const WordPicture& picture) {
    constexpr int kSamples = 4;
    constexpr float kScale = kSamples;
    const unsigned seed = picture.seed;
    const QPainterPath text = fittedText(fonts.brush, false, picture.word, picture.box, 0.7f);
    // Around the letters the wood is worn paler, so black ink stands out even
    // on the darker wood.
    Field wear = rasterise(text, picture.width * kSamples, picture.height * kSamples, kScale);
    blur(wear, 4.f * kScale);
    Canvas canvas(picture.width * kSamples, picture.height * kSamples);
    forEachSample(canvas.width, canvas.height, kScale, [&](int px, int py, float x, float y) {
        // Grain runs vertically: long stretched noise, wobbled sideways so
        // the streaks bend like real growth lines.
        const float u = x + 3.f * fbm(x / 30.f, y / 70.f, seed, 3);
        const float fine = fbm(u / 2.4f, y / 110.f, seed + 1, 4);
        const float rings = 0.5f + 0.5f * std::sin(u * 0.45f + 2.5f * fbm(u / 14.f, y / 90.f, seed + 2, 3));
        const float knot = fbm(x / 20.f, y / 30.f, seed + 3, 2);
        const float grain = clamp01(0.6f + 0.9f * fine + 0.28f * (rings - 0.5f) + 0.25f * knot);
        const float worn = smoothstep(0.f, 0.25f, wear.at(px, py));
        const float t = clamp01(grain - picture.darkness * (1 - worn) + 0.06f * worn);
        canvas.at(px, py) = ramp({{0.f, {62, 24, 6}},
                                  {0.28f, {130, 56, 10}},
                                  {0.55f, {206, 112, 20}},
                                  {0.8f, {244, 150, 36}},
                                  {1.f, {255, 188, 78}}},
                                 t);
    });
    Canvas small = downsample(canvas, kSamples);
    auto letters = [&](QPointF offset) {
        return rasterise(text.translated(offset), picture.width, picture.height, 1.f);
    };
    // A faint light edge below and right makes the ink look pressed into the wood.
    paintOver(small, letters({0.6, 0.7}), Rgb{255, 214, 150}, 90.f / 255);
    paintOver(small, letters({0, 0}), Rgb{0, 0, 0});
    return toImage(small);
}

}  // namespace quillorn::assets
