/*
 * Renders two textures into float canvases and converts them to 8-bit images. The edge texture is
 * one streak pattern blended between two navy colours, then pulled to a target mean by matchMean.
 * The sky combines four layers: a cloud gain around 1, an additive lens flare, a white glare
 * share, and a Catmull-Rom field through the block table. The first three are drawn at kSamples
 * samples per pixel and averaged down. renderSky then refines a per-block gain table over 80
 * passes so each 80 by 50 block's mean approaches its table entry, and prints how far the saved
 * pixels still miss.
 */
#include "Textures.h"

#include <cstdio>

#include "Noise.h"
#include "Raster.h"

namespace quillorn::assets {

namespace {

// Supersampling factor: layers are drawn at kSamples by kSamples samples per output pixel and
// downsample averages each block. kScale is the same factor as a float for forEachSample, so the
// lambdas receive coordinates in output pixels.
constexpr int kSamples = 2;
constexpr float kScale = kSamples;
// The block grid tiles the sky exactly: 400 / 80 = 5 columns and 300 / 50 = 6 rows, the shape of
// BlockTable, so these numbers and the table must change together.
constexpr int kSkyWidth = 400, kSkyHeight = 300;
constexpr int kBlockWidth = 80, kBlockHeight = 50;
constexpr int kBlockColumns = 5, kBlockRows = 6;
using BlockTable = Rgb[kBlockRows][kBlockColumns];

// The sky's block means, row by row from the top.
const BlockTable kSkyBlocks = {
    {{44, 38, 51}, {60, 52, 70}, {74, 64, 85}, {64, 55, 73}, {50, 43, 58}},
    {{58, 50, 68}, {86, 74, 99}, {103, 89, 116}, {84, 73, 96}, {53, 46, 60}},
    {{100, 88, 110}, {120, 106, 128}, {128, 115, 128}, {98, 86, 108}, {56, 49, 62}},
    {{165, 151, 175}, {150, 136, 152}, {133, 120, 133}, {102, 90, 110}, {58, 51, 63}},
    {{217, 204, 227}, {176, 162, 184}, {140, 126, 142}, {104, 92, 110}, {60, 53, 64}},
    {{255, 255, 255}, {233, 231, 236}, {148, 134, 150}, {106, 94, 112}, {62, 55, 65}},
};

// A smooth field through values at the block centres (Catmull-Rom in both
// axes, clamped at the borders).
Canvas smoothField(const BlockTable& knots) {
    // Uniform Catmull-Rom cubic: it passes through p1 at t = 0 and p2 at t = 1, with p0 and p3
    // setting the slopes. Between knots it can overshoot their range, and compose in renderSky
    // clamps afterwards.
    auto catmullRom = [](Rgb p0, Rgb p1, Rgb p2, Rgb p3, float t) {
        const float t2 = t * t, t3 = t2 * t;
        return (p1 * 2.f + (p2 - p0) * t + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * t2 +
                (p1 * 3.f - p0 - p2 * 3.f + p3) * t3) *
               0.5f;
    };
    auto knot = [&](int i, int j) {
        return knots[std::clamp(j, 0, kBlockRows - 1)][std::clamp(i, 0, kBlockColumns - 1)];
    };
    Canvas out(kSkyWidth, kSkyHeight);
    for (int y = 0; y < kSkyHeight; ++y)
        for (int x = 0; x < kSkyWidth; ++x) {
            // Position in block units with 0 at the centre of block 0. For example, x = 39 gives
            // gx ≈ -0.006 (ix = -1) and x = 40 gives gx ≈ 0.006 (ix = 0), so each knot sits
            // between two pixels.
            const float gx = (float(x) + 0.5f) / float(kBlockWidth) - 0.5f;
            const float gy = (float(y) + 0.5f) / float(kBlockHeight) - 0.5f;
            const int ix = int(std::floor(gx)), iy = int(std::floor(gy));
            const float fx = gx - float(ix), fy = gy - float(iy);
            Rgb rows[4];
            for (int j = 0; j < 4; ++j)
                rows[j] = catmullRom(knot(ix - 1, iy - 1 + j), knot(ix, iy - 1 + j), knot(ix + 1, iy - 1 + j),
                                     knot(ix + 2, iy - 1 + j), fx);
            out.at(x, y) = catmullRom(rows[0], rows[1], rows[2], rows[3], fy);
        }
    return out;
}

// Thin streaks of cloud as a gain around 1: they drift slightly upward to
// the right and gather in drifts with clearer sky between them.
Canvas skyClouds() {
    Canvas texture(kSkyWidth * kSamples, kSkyHeight * kSamples);
    forEachSample(texture.width, texture.height, kScale, [&](int px, int py, float x, float y) {
        // Shearing y by 0.06 x tilts each streak: a line of constant ys rises 6 pixels per 100 to
        // the right, since y grows downward.
        const float ys = y + 0.06f * x;
        const float warp = 0.8f * fbm(x / 110.f, ys / 50.f, 601, 3);
        const float streak = fbm(x / 200.f + warp, ys / 6.f, 602, 3);
        const float thin = ridged(x / 240.f + warp, ys / 3.6f, 603, 2);
        const float broad = fbm(x / 90.f, ys / 32.f, 604, 3);
        // Cover gates the streak terms: where it is 0 only the broad term is left, m = 1 + 0.16
        // broad, and clearer sky shows between drifts.
        const float cover = smoothstep(-0.25f, 0.3f, fbm(x / 150.f, ys / 30.f, 605, 3));
        const float m = 1 + cover * (0.7f * streak + 0.3f * (thin - 0.3f)) + 0.16f * broad;
        // Lit crests lean lavender-pink, the gaps blue-violet.
        texture.at(px, py) = {m * (1 + 0.05f * streak), m, m * (1 - 0.04f * streak)};
    });
    return downsample(texture, kSamples);
}

// Lens flare: rings and discs on the line from the light through the middle
// toward the upper-right edge.
Canvas lensFlare() {
    struct Ghost {
        float along, radius, strength;
        bool ring;
        Rgb colour;
    };
    const Ghost ghosts[] = {{0.f, 30.f, 0.10f, true, {255, 170, 215}},   {44.f, 11.f, 0.14f, false, {160, 185, 255}},
                            {92.f, 21.f, 0.09f, false, {255, 178, 220}}, {150.f, 40.f, 0.09f, true, {150, 180, 255}},
                            {196.f, 10.f, 0.13f, false, {255, 190, 225}}, {228.f, 15.f, 0.07f, true, {170, 195, 255}}};
    // The light lies beyond the lower-left corner; (dx, dy) is the unit direction from it through
    // the middle. The distance is about 285 pixels, so dx ≈ 0.79 and dy ≈ -0.61, and the ghost at
    // along 228 lands near (380, 10).
    const float middleX = 200.f, middleY = 150.f;
    const float lightX = -25.f, lightY = 325.f;
    const float length = std::hypot(middleX - lightX, middleY - lightY);
    const float dx = (middleX - lightX) / length, dy = (middleY - lightY) / length;
    Canvas flare(kSkyWidth * kSamples, kSkyHeight * kSamples);
    forEachSample(flare.width, flare.height, kScale, [&](int px, int py, float x, float y) {
        Rgb sum;
        for (const Ghost& ghost : ghosts) {
            const float d = std::hypot(x - (middleX + dx * ghost.along), y - (middleY + dy * ghost.along));
            // A ring is a Gaussian band about 2.2 pixels wide at its radius, plus a filled inside
            // at a quarter strength. A disc is full inside radius - 2 and brightens toward its
            // rim, from 0.7 at the centre to 1 at the edge.
            const float a =
                ghost.ring ? std::exp(-std::pow((d - ghost.radius) / 2.2f, 2.f)) +
                                 0.25f * smoothstep(ghost.radius, ghost.radius - 3, d)
                           : smoothstep(ghost.radius, ghost.radius - 2.f, d) * (0.7f + 0.3f * d / ghost.radius);
            sum = sum + ghost.colour * (ghost.strength * a);
        }
        flare.at(px, py) = sum;
    });
    return downsample(flare, kSamples);
}

// The pure white glare in the lower-left corner and its bloom, as the share
// of white at each pixel.
Field cornerGlare() {
    Canvas glare(kSkyWidth * kSamples, kSkyHeight * kSamples);
    forEachSample(glare.width, glare.height, kScale, [&](int px, int py, float x, float y) {
        // Pure white in the corner, reaching about row 236 of the left edge
        // and column 140 of the bottom edge, then a fade with no edge.
        const float e = std::hypot(x / 122.f, (300.f - y) / 56.f);
        const float v = smoothstep(1.75f, 1.f, e);
        glare.at(px, py) = {v, v, v};
    });
    const Canvas small = downsample(glare, kSamples);
    Field share(kSkyWidth, kSkyHeight);
    for (std::size_t i = 0; i < share.values.size(); ++i) share.values[i] = small.values[i].r;
    return share;
}

// Mean of the unrounded float pixels of one block (4000 of them); the fit uses this, while the
// final check measures rounded 8-bit pixels.
Rgb blockMean(const Canvas& canvas, int column, int row) {
    Rgb sum;
    for (int y = row * kBlockHeight; y < (row + 1) * kBlockHeight; ++y)
        for (int x = column * kBlockWidth; x < (column + 1) * kBlockWidth; ++x) sum = sum + canvas.at(x, y);
    return sum * (1.f / float(kBlockWidth * kBlockHeight));
}

}  // namespace

QImage renderEdge() {
    Canvas canvas(174 * kSamples, 107 * kSamples);
    forEachSample(canvas.width, canvas.height, kScale, [&](int px, int py, float x, float y) {
        // The factor 0.7071 ≈ 1/√2 turns the axes by 45 degrees, so u runs along the x = y
        // diagonal and v across it.
        const float u = (x + y) * 0.7071f;  // along the streaks
        const float v = (x - y) * 0.7071f;  // across them
        const float wobbled = v + 2.5f * fbm(u / 22.f, v / 22.f, 501, 3);
        const float streak = ridged(u / 26.f, wobbled / 1.5f, 502, 3);
        const float soft = fbm(u / 40.f, wobbled / 6.f, 503, 3);
        const float k = clamp01(0.55f * streak * streak + 0.35f * (soft + 0.5f));
        canvas.at(px, py) = lerp(Rgb{24, 34, 72}, Rgb{128, 144, 178}, k);
    });
    Canvas out = downsample(canvas, kSamples);
    matchMean(out, {51, 67, 105}, "edge");
    return toImage(out);
}

QImage renderSky() {
    const Canvas clouds = skyClouds();
    const Canvas flare = lensFlare();
    const Field glare = cornerGlare();
    // The table, smoothed, is the starting colour; the gain table then corrects whatever the
    // clouds, flare and glare move away from it.
    const Canvas light = smoothField(kSkyBlocks);

    // A smooth gain field, fitted so that the block means land on the table.
    BlockTable gain;
    for (auto& row : gain)
        for (Rgb& g : row) g = {1, 1, 1};
    Canvas out(kSkyWidth, kSkyHeight);
    // Each call rebuilds the gain field from the current table. Glare mixes toward white after the
    // gain, so a block dominated by glare barely responds to its gain; the 0.3 to 3 clamp keeps
    // such a gain bounded.
    auto compose = [&] {
        const Canvas gainField = smoothField(gain);
        for (std::size_t i = 0; i < out.values.size(); ++i) {
            const Rgb v = lerp(light.values[i] * clouds.values[i] * gainField.values[i] + flare.values[i],
                               Rgb{255, 255, 255}, glare.values[i]);
            out.values[i] = {std::clamp(v.r, 0.f, 255.f), std::clamp(v.g, 0.f, 255.f), std::clamp(v.b, 0.f, 255.f)};
        }
    };
    // The loop runs a fixed 80 passes with no convergence test. Each pass moves a gain by the
    // ratio to the power 0.7, a partial step, because the smooth field spreads every block's gain
    // into its neighbours. For example, target 44 against a measured 40 gives ratio 1.1 and a
    // factor of about 1.069.
    for (int iteration = 0; iteration < 80; ++iteration) {
        compose();
        for (int row = 0; row < kBlockRows; ++row)
            for (int column = 0; column < kBlockColumns; ++column) {
                const Rgb mean = blockMean(out, column, row);
                for (float Rgb::* channel : kChannels) {
                    const float ratio = (kSkyBlocks[row][column].*channel) / std::max(1.f, mean.*channel);
                    gain[row][column].*channel =
                        std::clamp(gain[row][column].*channel * std::pow(ratio, 0.7f), 0.3f, 3.f);
                }
            }
    }
    compose();
    const QImage image = toImage(out);
    float worst = 0;
    for (int row = 0; row < kBlockRows; ++row)
        for (int column = 0; column < kBlockColumns; ++column) {
            // Each block is cropped from the 8-bit image and its rounded values averaged, so this
            // measures the picture as it is saved.
            const Rgb mean = meanColour(fromImage(
                image.copy(column * kBlockWidth, row * kBlockHeight, kBlockWidth, kBlockHeight)));
            for (float Rgb::* channel : kChannels)
                worst = std::max(worst, std::fabs(mean.*channel - kSkyBlocks[row][column].*channel));
        }
    std::printf("sky: block means within %.2f levels of the table\n", double(worst));
    return image;
}

}  // namespace quillorn::assets
