#include "Landscapes.h"

#include <span>

#include "LandscapeParts.h"

namespace quillorn::assets {

namespace {

// Landscapes are rendered at twice their size and averaged down.
constexpr int kSamples = 2;
constexpr float kScale = kSamples;
constexpr int kWidth = 360 * kSamples, kHeight = 270 * kSamples;

// A shape's coverage and the relief that shades it.
struct Landform {
    Field mask;
    Field shading;
};

// Light on a relief, its clefts (`cleftSigma` wide) darkened by `cleftWeight`.
Field shadeRelief(const Field& heights, Vec3 light, float ambient, float cleftSigma, float cleftWeight) {
    const Field lit = lambert(heights, kScale, light, ambient);
    const Field clefts = cavity(heights, cleftSigma * kScale);
    Field shading(kWidth, kHeight);
    for (std::size_t i = 0; i < shading.values.size(); ++i)
        shading.values[i] = clamp01(lit.values[i] * (1 + cleftWeight * clefts.values[i]));
    return shading;
}

// The height at `x` of a skyline through `points`, left to right; level
// beyond either end.
float skylineAt(std::span<const QPointF> points, float x) {
    std::size_t i = 1;
    while (i + 1 < points.size() && x > points[i].x()) ++i;
    const float f = float((x - points[i - 1].x()) / (points[i].x() - points[i - 1].x()));
    return lerp(float(points[i - 1].y()), float(points[i].y()), clamp01(f));
}

// ---------------------------------------------------------------------------
// The tower: a sandstone crag, a ridge of jagged rock and a lone tower.

constexpr float kTowerHorizon = 225.f;
constexpr Vec3 kTowerLight{-0.62f, -0.42f, 0.66f};

// How thick the overcast's cloud is at (x, y): big billows flattened by
// distance toward the horizon, over streaks that thin out downward.
float overcastDensity(float x, float y) {
    const float t = clamp01(y / kTowerHorizon);
    const float flatten = 1.f + 2.2f * t;  // far clouds look flatter
    const float wx = x + 30.f * fbm(x / 120.f, y / 50.f, 14, 3);
    const float billows = fbm(wx / 70.f, y * flatten / 55.f, 13, 5);
    const float streaks = fbm(wx / 160.f, y / 6.f, 12, 4);
    return billows + (0.75f - 0.55f * t) * streaks;
}

// Overcast: dark streaked cloud above, brightening toward the horizon, with
// billows whose edges catch the light from the upper left and darker bellies
// below them.
void paintOvercastSky(Canvas& canvas) {
    forEachSample(kWidth, kHeight, kScale, [&](int px, int py, float x, float y) {
        const float t = clamp01(y / kTowerHorizon);
        const Rgb gap = ramp({{0.f, {104, 100, 104}}, {0.4f, {150, 144, 142}}, {1.f, {226, 214, 196}}}, t);
        const Rgb belly = ramp({{0.f, {28, 25, 28}}, {0.4f, {70, 64, 64}}, {1.f, {138, 128, 120}}}, t);
        const Rgb rim = ramp({{0.f, {150, 144, 146}}, {0.5f, {206, 198, 190}}, {1.f, {240, 230, 214}}}, t);
        const float density = overcastDensity(x, y);
        const float lit = density - overcastDensity(x + 4.f, y + 5.f);  // denser toward the light: a lit edge
        const float cover = smoothstep(-0.22f, 0.2f, density);
        Rgb colour = lerp(gap, belly, cover);
        colour = lerp(colour, rim, clamp01(2.6f * lit) * cover);
        // The hidden sun behind the cloud to the upper right brightens that
        // side; the left, over the crag, stays heavier.
        const float sun = std::exp(-(x - 300.f) * (x - 300.f) / 24000.f - (y - 60.f) * (y - 60.f) / 9000.f);
        const float weight = 0.82f + 0.18f * x / 360.f + 0.3f * sun;
        canvas.at(px, py) = colour * (weight * (1 + 0.05f * noise(x / 2.f, y / 2.f, 15)));
    });
}

// The top of the ridge of jagged rock, with a flat stretch for the tower.
float ridgeTop(float x) {
    static const QPointF kOutline[] = {{110, 205}, {124, 186}, {138, 176}, {150, 179}, {163, 165}, {176, 170},
                                       {190, 156}, {203, 160}, {214, 150}, {226, 148}, {246, 148}, {256, 150},
                                       {266, 160}, {278, 149}, {292, 166}, {304, 158}, {318, 173}, {333, 164},
                                       {347, 176}, {362, 170}};
    const float top = skylineAt(kOutline, x);
    const float flat = smoothstep(212, 222, x) * (1 - smoothstep(250, 260, x));
    const float jag = 14.f * (ridged(x / 17.f, 3.7f, 21, 4) - 0.45f) + 2.5f * noise(x / 3.5f, 8.1f, 22);
    return top - jag * (1 - 0.85f * flat);
}

Landform shapeRidge() {
    Field mask(kWidth, kHeight);
    forEachSample(kWidth, kHeight, kScale, [&](int px, int py, float x, float y) {
        mask.at(px, py) = x < 104 ? 0.f : clamp01((y - ridgeTop(x)) * kScale + 0.5f);
    });
    Field heights = mask;
    blur(heights, 14 * kScale);
    forEachSample(kWidth, kHeight, kScale, [&](int px, int py, float x, float y) {
        const auto [wx, wy] = warpPoint(x, y, 7, 30.f, 23, 24, 5);
        const float inside = smoothstep(0.f, 0.6f, heights.at(px, py));
        // Big angular blocks first, then the smaller breaks on their faces.
        heights.at(px, py) = 60 * heights.at(px, py) +
                             inside * (18 * ridged(wx / 26.f, wy / 18.f, 26, 3) + 5 * ridged(wx / 9.f, wy / 7.f, 25, 4));
    });
    return {std::move(mask), shadeRelief(heights, kTowerLight, 0.06f, 2.f, 0.09f)};
}

// A steep sandstone crag with a ledge at its right shoulder where the tree grows.
Landform shapeCrag() {
    const QPainterPath outline = polygonPath({{-12, 232}, {-12, 30}, {2, 24},    {9, 13},    {17, 9},    {23, 2},
                                              {32, 0},    {40, 5},   {47, 3},    {54, 12},   {61, 21},   {68, 30},
                                              {73, 40},   {78, 47},  {87, 64},   {95, 78},   {103, 87},  {110, 90},
                                              {124, 91},  {128, 96}, {131, 120}, {134, 160}, {138, 200}, {143, 232}});
    Field mask = warpMask(rasterise(outline, kWidth, kHeight, kScale), kScale, 4.5f, 11.f, 51);
    Field heights = mask;
    blur(heights, 40 * kScale);
    forEachSample(kWidth, kHeight, kScale, [&](int px, int py, float x, float y) {
        const auto [wx, wy] = warpPoint(x, y, 9, 40.f, 52, 53, 3);
        const float inside = smoothstep(0.f, 0.3f, heights.at(px, py));
        // Vertical flutes from rain erosion, finer detail, and uneven
        // horizontal bedding steps typical of sandstone.
        const float flutes = ridged(wx / 14.f, wy / 70.f, 54, 4);
        const float detail = ridged(wx / 5.f, wy / 10.f, 55, 3);
        const float s = y / 9.f + 1.2f * fbm(x / 40.f, y / 25.f, 56, 3);
        const float terrace = smoothstep(0.f, 0.3f, s - std::floor(s)) * (0.5f + fbm(x / 20.f, s, 57, 2));
        heights.at(px, py) = 170 * heights.at(px, py) + inside * (10 * flutes + 3 * detail + 1.4f * terrace);
    });
    return {std::move(mask), shadeRelief(heights, kTowerLight, 0.1f, 2.5f, 0.06f)};
}

Rgb ridgeRock(float shade, float x, float y) {
    Rgb rock = ramp({{0.f, {26, 16, 11}}, {0.3f, {68, 42, 27}}, {0.55f, {122, 80, 50}}, {0.8f, {172, 122, 80}},
                     {1.f, {212, 166, 118}}},
                    shade);
    rock = rock * (1 + 0.08f * fbm(x / 5.f, y / 5.f, 27, 3));
    rock = rock * (1 - 0.25f * smoothstep(185, 226, y));
    return lerp(rock, Rgb{150, 140, 130}, 0.06f);  // a little haze: it stands further off
}

Rgb cragRock(float shade, float x, float y) {
    Rgb rock = ramp({{0.f, {34, 20, 15}}, {0.25f, {84, 48, 31}}, {0.5f, {148, 90, 56}}, {0.75f, {200, 140, 94}},
                     {1.f, {238, 198, 152}}},
                    shade);
    // Bedding bands alternate between redder and paler sandstone.
    const float band = fbm(x / 220.f, y / 3.2f + 1.2f * fbm(x / 50.f, y / 50.f, 57, 2), 58, 3);
    rock = rock * Rgb{1 + 0.14f * band, 1 + 0.05f * band, 1 - 0.02f * band};
    rock = rock * (1 + 0.07f * fbm(x / 4.f, y / 4.f, 59, 3));
    return rock * (1 - 0.3f * smoothstep(150, 226, y));
}

// The lone bare tree on the crag's ledge, painted over the finished rock.
void paintLedgeTree(Canvas& canvas) {
    Sequence sequence(4242);
    const QPointF root(117.5, 90.6);
    // A leaning, slightly crooked trunk, then wide recursive forks.
    const QPointF fork = root + QPointF(1.6, -8.5);
    QPainterPath tree = limb(root, fork, 2.3f);
    addBranch(tree, fork, 0.18f, 7.5f, 1.7f, 6, sequence);
    addBranch(tree, fork + QPointF(-0.4, 3.0), -0.95f, 7.f, 1.1f, 5, sequence);
    addBranch(tree, fork + QPointF(0.2, 1.0), 0.95f, 5.5f, 0.9f, 4, sequence);
    paintOver(canvas, rasterise(tree, kWidth, kHeight, kScale), Rgb{38, 27, 22});
}

// ---------------------------------------------------------------------------
// The castle: icy islands in still water, a castle on the largest one.

constexpr float kCastleHorizon = 180.f;
constexpr Vec3 kCastleLight{0.6f, -0.45f, 0.66f};  // the glow sits top right
constexpr float kGlowX = 350.f, kGlowY = 8.f;

struct Star {
    float x, y, brightness;
};

// A few stars, kept away from the glow and the castle.
std::vector<Star> placeStars() {
    std::vector<Star> stars;
    Sequence sequence(909);
    while (stars.size() < 14) {
        const float x = sequence.range(8, 330), y = sequence.range(4, 105), brightness = sequence.range(0.45f, 1.f);
        const bool nearGlow = std::hypot(x - kGlowX, y - kGlowY) < 70;
        const bool nearCastle = x > 85 && x < 165 && y > 15;
        if (!nearGlow && !nearCastle) stars.push_back({x, y, brightness});
    }
    return stars;
}

// How thick the night's cloud is at (x, y): long streaks, bunched into bands.
float nightCloudDensity(float x, float y) {
    const float wx = x + 40.f * fbm(x / 100.f, y / 40.f, 111, 3);
    return fbm(wx / 150.f, y / 9.f, 112, 5) + 0.9f * fbm(wx / 70.f, y / 16.f, 113, 4);
}

// Blue-violet, cloud-streaked, with stars and a glowing light top right.
void paintNightSky(Canvas& canvas) {
    const std::vector<Star> stars = placeStars();
    forEachSample(kWidth, kHeight, kScale, [&](int px, int py, float x, float y) {
        const float t = clamp01(y / kCastleHorizon);
        Rgb colour =
            ramp({{0.f, {28, 26, 92}}, {0.4f, {78, 82, 156}}, {0.78f, {140, 158, 204}}, {1.f, {194, 212, 228}}}, t);
        const float density = nightCloudDensity(x, y);
        const float cover = smoothstep(-0.1f, 0.3f, density);
        // Edges facing the glow catch its light; the bellies stay dusky.
        const float lit = clamp01(3.2f * (density - nightCloudDensity(x - 4.f, y + 3.f)));
        const float fromGlow = std::hypot(x - kGlowX, y - kGlowY);
        const float near = clamp01(1.2f - fromGlow / 180.f);
        const Rgb belly = lerp(Rgb{38, 30, 96}, Rgb{104, 96, 172}, t);
        const Rgb edge = lerp(Rgb{176, 164, 226}, Rgb{236, 232, 250}, near);
        colour = lerp(colour, lerp(belly, edge, lit), 0.92f * cover) * (0.86f + 0.22f * x / 360.f);
        // Stars show where the cloud is thin.
        for (const Star& star : stars) {
            const float d = std::hypot(x - star.x, y - star.y);
            if (d < 3.f) {
                const float k = star.brightness * (1 - cover) * (std::exp(-d * d * 2.2f) + 0.15f * std::exp(-d));
                colour = lerp(colour, Rgb{250, 250, 255}, clamp01(k));
            }
        }
        // The glowing light: a white core in a soft layered halo.
        const float halo =
            0.95f * std::exp(-fromGlow / 9.f) + 0.5f * std::exp(-fromGlow / 32.f) + 0.22f * std::exp(-fromGlow / 110.f);
        colour = colour + Rgb{235, 242, 255} * halo;
        canvas.at(px, py) = lerp(colour, Rgb{255, 255, 255}, smoothstep(8.f, 4.f, fromGlow));
    });
}

// Domain-warped coordinates shared by an island's relief and its clefts.
Warped iceWarp(float x, float y, std::uint32_t seed) { return warpPoint(x, y, 8, 34.f, seed, seed + 1, 7); }

// A rounded dome under the outline, carved into ridges running down the
// slopes, split by clefts, with small facets on the faces; a broad lopsided
// swell keeps the flanks from mirroring each other.
Field iceHeights(const Field& mask, std::uint32_t seed, float dome) {
    Field out(mask.width, mask.height);
    Field rounded = mask;
    blur(rounded, dome * kScale);
    forEachSample(kWidth, kHeight, kScale, [&](int px, int py, float x, float y) {
        const auto [wx, wy] = iceWarp(x, y, seed);
        const float inside = smoothstep(0.f, 0.4f, rounded.at(px, py));
        const float ribs = ridged(wx / 17.f, wy / 42.f, seed + 4, 4);
        const float crease = ridged(wx / 11.f, wy / 26.f, seed + 2, 4);
        const float facets = ridged(wx / 6.f, wy / 9.f, seed + 3, 3);
        const float swell = fbm(x / 55.f, y / 45.f, seed + 5, 3);
        out.at(px, py) =
            140 * rounded.at(px, py) + inside * (16 * ribs + 4.5f * facets - 8 * crease + 26 * swell);
    });
    return out;
}

float iceCleft(float x, float y, std::uint32_t seed) {
    const auto [wx, wy] = iceWarp(x, y, seed);
    return smoothstep(0.55f, 0.85f, ridged(wx / 11.f, wy / 26.f, seed + 2, 4));
}

Rgb iceColour(float shade, float cleft, float x, float y, std::uint32_t seed) {
    Rgb ice = ramp({{0.f, {20, 66, 90}}, {0.3f, {56, 136, 166}}, {0.55f, {146, 214, 234}}, {0.78f, {210, 242, 250}},
                    {1.f, {250, 254, 255}}},
                   shade);
    ice = ice * (1 + 0.05f * fbm(x / 4.f, y / 4.f, seed, 3));
    return lerp(ice, Rgb{8, 50, 64}, cleft);
}

const Rgb kCastleStone{172, 188, 214};

// The crenellated wall between the castle's two towers, with its gateway.
std::optional<Rgb> castleWall(float x, float y) {
    if (x < 106 || x > 143 || y < 53 || y > 92) return std::nullopt;
    if (y < 58) {
        // The crenellated wall walk.
        const float f = (x - 106) / 6.f;
        if (f - std::floor(f) > 0.5f) return std::nullopt;
    }
    float k = 0.62f * (1 + 0.08f * fbm(x / 3.f, y / 4.f, 153, 3));
    const float row = std::floor((y - 53) / 3.f);
    const float fy = (y - 53) / 3.f - row;
    const float brick = (x + std::fmod(row, 2.f) * 2.5f) / 5.f;
    if (fy < 0.16f || brick - std::floor(brick) < 0.08f) k *= 0.8f;
    if (y < 60) k *= 1.08f;
    const float gateX = std::fabs(x - 124.5f);
    if ((gateX < 4 && y > 76) || std::hypot(gateX, y - 76) < 4) k = 0.1f;
    return kCastleStone * k;
}

// An island's outline: a skyline through `profile` (left to right, each end
// at the waterline), broken into crags by ridged noise.
QPainterPath jaggedOutline(std::initializer_list<QPointF> profile, float jag, std::uint32_t seed) {
    const std::span<const QPointF> points(profile.begin(), profile.size());
    QPolygonF outline;
    for (float x = float(points.front().x()); x <= float(points.back().x()); x += 0.5f) {
        const float top = skylineAt(points, x);
        // Jags fade out toward the water so the shore stays where it is.
        const float height = clamp01((kCastleHorizon + 2 - top) / 30.f);
        const float crags = jag * (ridged(x / 13.f, 1.7f, seed, 4) - 0.45f) + 0.3f * jag * noise(x / 3.f, 5.1f, seed + 1);
        outline << QPointF(x, top - crags * height);
    }
    QPainterPath path;
    path.addPolygon(outline);
    path.closeSubpath();
    return path;
}

void paintIslands(Canvas& canvas) {
    const QPainterPath farOutline = jaggedOutline({{-6, 182}, {-6, 152}, {8, 149}, {20, 156}, {34, 168}, {48, 182}}, 4, 125);
    // The second peak: a steep west face, a notch and a lower east summit.
    const QPainterPath peakOutline = jaggedOutline({{188, 182}, {206, 160}, {222, 138}, {236, 112}, {246, 98},
                                                    {252, 90},  {258, 96},  {266, 110}, {272, 118}, {282, 110},
                                                    {290, 122}, {300, 142}, {318, 162}, {340, 182}},
                                                   9, 135);
    // The castle's island: a broken shoulder on each side of the flat top.
    const QPainterPath mainOutline = jaggedOutline(
        {{22, 182}, {38, 166}, {50, 148}, {60, 134}, {68, 124}, {76, 126}, {84, 108}, {94, 88}, {100, 84},
         {150, 84}, {158, 94}, {166, 110}, {176, 118}, {186, 136}, {198, 152}, {212, 170}, {230, 182}},
        8, 145);
    const Field farMask = warpMask(rasterise(farOutline, kWidth, kHeight, kScale), kScale, 2.5f, 8.f, 120);
    const Field peakMask = warpMask(rasterise(peakOutline, kWidth, kHeight, kScale), kScale, 3.f, 8.f, 130);
    const Field mainMask = warpMask(rasterise(mainOutline, kWidth, kHeight, kScale), kScale, 3.f, 8.f, 140);
    const Field farLight = lambert(iceHeights(farMask, 121, 8), kScale, kCastleLight, 0.2f);
    const Field peakLight = lambert(iceHeights(peakMask, 131, 18), kScale, kCastleLight, 0.14f);
    const Field mainLight = lambert(iceHeights(mainMask, 141, 22), kScale, kCastleLight, 0.14f);

    const StoneTower left{106.f, 9.f, 27.f, 33.f, 42.f, 92.f, kCastleStone, kCastleLight, 151,
                          {{-0.2f, 50.f, 58.f}, {0.3f, 66.f, 73.f}}};
    const StoneTower right{143.f, 8.f, 37.f, 43.f, 51.f, 92.f, kCastleStone, kCastleLight, 152, {{0.25f, 58.f, 65.f}}};

    forEachSample(kWidth, kHeight, kScale, [&](int px, int py, float x, float y) {
        if (y > kCastleHorizon + 1) return;
        Rgb colour = canvas.at(px, py);
        const Rgb haze{194, 212, 228};
        if (const float m = farMask.at(px, py); m > 0)
            colour = lerp(colour, lerp(iceColour(farLight.at(px, py), 0.f, x, y, 122), haze, 0.4f), m);
        if (const float m = peakMask.at(px, py); m > 0) {
            const Rgb ice = iceColour(peakLight.at(px, py), iceCleft(x, y, 131) * 0.85f, x, y, 132);
            colour = lerp(colour, lerp(ice, haze, 0.18f), m);
        }
        if (auto stone = left.colourAt(x, y)) colour = *stone;
        else if (auto stone2 = right.colourAt(x, y)) colour = *stone2;
        else if (auto wall = castleWall(x, y)) colour = *wall;
        if (const float m = mainMask.at(px, py); m > 0)
            colour = lerp(colour, iceColour(mainLight.at(px, py), iceCleft(x, y, 141), x, y, 142), m);
        canvas.at(px, py) = colour;
    });
}

// A dark rock in the right foreground stands in the water nearer to us, so it
// has its own reflection about its own waterline.
void paintForegroundRock(Canvas& canvas) {
    const float waterline = 240.f;
    const QPainterPath outline =
        polygonPath({{280, 244}, {284, 226}, {290, 214}, {294, 200}, {300, 192}, {305, 180}, {312, 174}, {318, 164},
                     {324, 166}, {330, 155}, {337, 158}, {344, 152}, {350, 162}, {357, 166}, {364, 163}, {364, 244}});
    const Field mask = warpMask(rasterise(outline, kWidth, kHeight, kScale), kScale, 3.f, 7.f, 170);
    Field heights = mask;
    blur(heights, 6 * kScale);
    forEachSample(kWidth, kHeight, kScale, [&](int px, int py, float x, float y) {
        const float inside = smoothstep(0.f, 0.5f, heights.at(px, py));
        heights.at(px, py) =
            40 * heights.at(px, py) + inside * (12 * ridged(x / 16.f, y / 12.f, 171, 4) + 4 * ridged(x / 6.f, y / 5.f, 174, 3));
    });
    const Field light = lambert(heights, kScale, kCastleLight, 0.1f);
    Canvas rock(kWidth, kHeight);
    forEachSample(kWidth, kHeight, kScale, [&](int px, int py, float x, float y) {
        Rgb r = ramp({{0.f, {6, 10, 22}}, {0.45f, {22, 32, 54}}, {0.8f, {56, 76, 106}}, {1.f, {120, 150, 186}}},
                     light.at(px, py));
        r = r * (1 + 0.1f * fbm(x / 4.f, y / 4.f, 172, 3));
        rock.at(px, py) = r * (1 - 0.35f * smoothstep(200, 240, y));
    });
    forEachSample(kWidth, kHeight, kScale, [&](int px, int py, float x, float y) {
        float m = y <= waterline ? mask.at(px, py) : 0.f;
        Rgb source = rock.at(px, py);
        if (y > waterline) {
            const float d = y - waterline;
            const float ripple = fbm(x / 40.f, d / 1.5f, 173, 3);
            const float sy = (waterline - d - ripple * 1.5f) * kScale;
            const float sx = (x + ripple * 3.f) * kScale;
            m = 0.8f * mask.sample(sx, sy);
            source = lerp(Rgb{12, 22, 40}, rock.sample(sx, sy), 0.55f);
        }
        if (m > 0) canvas.at(px, py) = lerp(canvas.at(px, py), source, m);
    });
}

QImage finish(const Canvas& canvas, Rgb meanTarget, const char* name) {
    Canvas out = downsample(canvas, kSamples);
    matchMean(out, meanTarget, name);
    return toImage(out);
}

}  // namespace

QImage renderTower() {
    Canvas canvas(kWidth, kHeight);
    paintOvercastSky(canvas);
    const Landform ridge = shapeRidge();
    const Landform crag = shapeCrag();
    // The tower stands on the flat part of the ridge, right of the centre.
    const StoneTower tower{236.f, 12.5f, 72.f, 80.f, 91.f, 156.f, {146, 126, 106}, kTowerLight, 41,
                           {{-0.35f, 104.f, 114.f}, {0.42f, 126.f, 134.f}}};
    forEachSample(kWidth, kHeight, kScale, [&](int px, int py, float x, float y) {
        if (y > kTowerHorizon + 1) return;
        Rgb colour = canvas.at(px, py);
        if (auto stone = tower.colourAt(x, y)) colour = *stone;
        if (const float m = ridge.mask.at(px, py); m > 0) colour = lerp(colour, ridgeRock(ridge.shading.at(px, py), x, y), m);
        if (const float m = crag.mask.at(px, py); m > 0) colour = lerp(colour, cragRock(crag.shading.at(px, py), x, y), m);
        canvas.at(px, py) = colour;
    });
    paintLedgeTree(canvas);
    addWater(canvas, Canvas(canvas), kScale, {kTowerHorizon, {18, 15, 16}, {214, 204, 190}, 0.68f, 0.5f, 0.85f, 5.f, 61});
    return finish(canvas, {108, 90, 82}, "tower");
}

QImage renderCastle() {
    Canvas canvas(kWidth, kHeight);
    paintNightSky(canvas);
    paintIslands(canvas);
    addWater(canvas, Canvas(canvas), kScale, {kCastleHorizon, {32, 60, 82}, {214, 230, 240}, 0.74f, 0.4f, 0.6f, 7.f, 161});
    paintForegroundRock(canvas);
    return finish(canvas, {117, 135, 155}, "castle");
}

}  // namespace quillorn::assets
