/*
 * Supplies the pieces the landscapes are built from: shading for height fields, a crenellated
 * tower coloured point by point, bare trees made of stroked limbs, and rippled water reflections.
 * The height-field functions each return a new Field the size of their input and leave the input
 * alone. StoneTower::colourAt returns nothing wherever the tower is absent, so callers can layer
 * it over what is already drawn. addBranch draws every random choice from one shared Sequence, so
 * the order of the calls fixes the tree's shape. addWater reads its reflections from `above` while
 * it writes into `canvas`.
 */
#include "LandscapeParts.h"

#include <QPainterPathStroker>

namespace quillorn::assets {

Field lambert(const Field& heights, float scale, Vec3 light, float ambient) {
    const Vec3 l = normalize(light);
    Field out(heights.width, heights.height);
    for (int y = 0; y < heights.height; ++y)
        for (int x = 0; x < heights.width; ++x) {
            // This is a central difference over two samples, converted to a slope per output
            // pixel. With scale 2 and neighbours at 10 and 12, the slope is (12 - 10) * 2 * 0.5 =
            // 2.
            const float sx = (heights.get(x + 1, y) - heights.get(x - 1, y)) * scale * 0.5f;
            const float sy = (heights.get(x, y + 1) - heights.get(x, y - 1)) * scale * 0.5f;
            // The normal of the surface z = h(x, y) is (-hx, -hy, 1), normalised.
            const Vec3 n = normalize({-sx, -sy, 1});
            // The ambient term is a floor. With ambient 0.2, a face turned away from the light
            // gets 0.2, and a face turned straight at it gets 1.
            out.at(x, y) = ambient + (1 - ambient) * std::max(0.f, dot(n, l));
        }
    return out;
}

Field cavity(const Field& heights, float sigma) {
    Field blurred = heights;
    blur(blurred, sigma);
    Field out(heights.width, heights.height);
    // The result is positive on bumps above the blurred surface and negative in hollows.
    for (std::size_t i = 0; i < heights.values.size(); ++i) out.values[i] = heights.values[i] - blurred.values[i];
    return out;
}

std::optional<Rgb> StoneTower::colourAt(float x, float y) const {
    if (y < merlonTop || y > base) return std::nullopt;
    const Vec3 l = normalize(light);
    const float parapetRadius = radius * 1.16f;  // the parapet overhangs the body
    auto shade = [&](float u, float ambient) {
        // On a cylinder, u is the sine of the angle around it. The normal's depth component is
        // sqrt(1 - u²), so at u = 0 the normal faces the viewer.
        const Vec3 n{u, 0, std::sqrt(std::max(0.f, 1 - u * u))};
        return ambient + (1 - ambient) * std::max(0.f, dot(n, l));
    };
    auto weather = [&](float s, float row) {
        return 1 + 0.10f * fbm(s / 3.f, row / 5.f, seed, 3) + 0.05f * noise(s * 1.3f, row * 1.3f, seed + 9);
    };

    if (y < parapetTop) {
        // Merlons: the front ones face us; through the gaps show the inner
        // faces of those at the back of the ring.
        const float u = (x - centre) / parapetRadius;
        if (std::fabs(u) >= 1) return std::nullopt;
        const float angle = std::asin(u);
        // There are ten merlons around the ring. Each covers ±0.29 of a step around its multiple
        // of the step, which is 58% of the circumference.
        const float step = 2 * kPi / 10.f;
        auto inMerlon = [&](float a) { return std::fabs(a - std::round(a / step) * step) < step * 0.29f; };
        if (inMerlon(angle)) return stone * (shade(u, 0.2f) * weather(angle * parapetRadius, y));
        // At the same x, the point at the back of the ring has angle π - angle. It is drawn
        // darker, as an inner face.
        if (inMerlon(kPi - angle)) return stone * (0.42f * (0.8f + 0.2f * shade(-u, 0.2f)));
        return std::nullopt;
    }

    if (y < parapetBottom) {
        const float u = (x - centre) / parapetRadius;
        if (std::fabs(u) >= 1) return std::nullopt;
        float k = shade(u, 0.2f) * weather(std::asin(u) * parapetRadius, y);
        // The lowest 1.3 rows of the parapet are darkened to 0.72.
        if (y > parapetBottom - 1.3f) k *= 0.72f;  // the corbel line under the ring
        return stone * (1.04f * k);
    }

    const float u = (x - centre) / radius;
    if (std::fabs(u) >= 1) return std::nullopt;
    const float angle = std::asin(u);
    const float s = angle * radius;
    float k = shade(u, 0.16f) * weather(s, y);
    // The parapet casts a soft shadow on the top of the body.
    k *= 0.6f + 0.4f * smoothstep(parapetBottom, parapetBottom + 4.f, y);
    // Ashlar courses.
    const float course = 3.1f;
    const float row = std::floor((y - parapetBottom) / course);
    const float fy = (y - parapetBottom) / course - row;
    // Courses are 3.1 rows tall and bricks are 5.2 wide. Every other course shifts by 2.6, half a
    // brick, so the joints alternate. Rows start at parapetBottom, so `row` is never negative
    // here.
    const float brick = (s + std::fmod(row, 2.f) * 2.6f) / 5.2f;
    const float fb = brick - std::floor(brick);
    k *= 0.92f + 0.16f * hashUnit(int(std::floor(brick)), int(row), seed + 3);
    // Mortar joints are the top 16% of each course and the first 8% of each brick. They are
    // darkened to 0.78.
    if (fy < 0.16f || fb < 0.08f) k *= 0.78f;
    for (const auto& [windowAngle, top, bottom] : windows) {
        // Arched slits: a rectangle with a round top.
        const float wx = std::fabs(angle - windowAngle) * radius;
        const float halfWidth = 0.95f;
        const bool inRectangle = wx < halfWidth && y > top + halfWidth && y < bottom;
        // The arch is a circle of radius halfWidth, centred halfWidth below `top`, so the slit's
        // top is round.
        const bool inArch = (wx * wx + (y - top - halfWidth) * (y - top - halfWidth)) < halfWidth * halfWidth;
        if (inRectangle || inArch) k = 0.12f;
    }
    return stone * k;
}

QPainterPath limb(QPointF from, QPointF to, float width) {
    QPainterPathStroker pen;
    pen.setWidth(width);
    pen.setCapStyle(Qt::RoundCap);
    QPainterPath line(from);
    line.lineTo(to);
    return pen.createStroke(line);
}

void addBranch(QPainterPath& tree, QPointF from, float angle, float length, float width, int depth,
               Sequence& sequence) {
    // Angle 0 points straight up, because y grows downward. Positive angles lean right.
    const QPointF to = from + QPointF(length * std::sin(angle), -length * std::cos(angle));
    tree.addPath(limb(from, to, width));
    if (depth == 0) return;
    // A fork has three children when next() is below 0.25, and two otherwise.
    const int children = sequence.next() < 0.25f ? 3 : 2;
    for (int i = 0; i < children; ++i) {
        // Two children go to sides -1 and +1. Three children go to -1, 0 and +1.
        const float side = children == 2 ? (i == 0 ? -1.f : 1.f) : float(i - 1);
        const float spread = sequence.range(0.35f, 0.75f);
        // Branches droop a little as they spread out.
        const float childAngle = angle + side * spread + sequence.range(-0.15f, 0.15f) + 0.06f * std::sin(angle);
        // Each level shrinks the width by 0.64, but never below 0.3. The recursion is depth first,
        // so one extra draw from the sequence changes every branch after it.
        addBranch(tree, to, childAngle, length * sequence.range(0.66f, 0.84f), std::max(0.3f, width * 0.64f),
                  depth - 1, sequence);
    }
}

void addWater(Canvas& canvas, const Canvas& above, float scale, const Water& water) {
    // This is the water's height in output pixels, from the horizon to the bottom edge.
    const float depth = float(canvas.height) / scale - water.horizon;
    forEachSample(canvas.width, canvas.height, scale, [&](int px, int py, float x, float y) {
        if (y <= water.horizon) return;
        const float d = y - water.horizon;
        const float f = d / depth;  // 0 at the horizon, 1 at the bottom edge
        // Ripples are long horizontal bands that grow toward the viewer.
        const float perspective = 0.3f + 0.7f * f;
        const float ripple = fbm(x / (60.f * perspective), d / (1.1f * perspective + 0.3f), water.seed, 4);
        const float fine = fbm(x / (14.f * perspective), d / (0.5f * perspective + 0.2f), water.seed + 5, 2);
        const float shift = water.breakup * perspective * (ripple + 0.35f * fine);
        const float sx = x + shift;
        // A point d below the horizon mirrors the point d above it, less 0.6, moved further by the
        // ripple. For example, with horizon 225 and y 235, sy is about 214.4 before the shift.
        const float sy = water.horizon - d - 0.6f - 0.6f * shift;
        // The sample row is held at half a sample or more, so it never reads above the canvas.
        const Rgb reflection = above.sample(sx * scale, std::max(0.5f, sy * scale));
        // The reflection's share runs from reflectNear at the horizon to reflectFar at the bottom
        // edge.
        Rgb colour = lerp(water.deep, reflection, lerp(water.reflectNear, water.reflectFar, f));
        // Faces tilted toward the viewer mirror the bright sky low over the
        // horizon; those tilted away show the dark depth.
        const float crest = smoothstep(0.05f, 0.4f, ripple + 0.3f * fine) * (0.4f + 0.6f * f);
        const float trough = smoothstep(-0.1f, -0.45f, ripple + 0.3f * fine);
        colour = lerp(colour, water.glint, water.glintShare * crest) * (1 - 0.4f * trough);
        // A dark seam where the water meets the shore.
        canvas.at(px, py) = colour * (0.7f + 0.3f * smoothstep(0.f, 1.6f, d));
    });
}

}  // namespace quillorn::assets
