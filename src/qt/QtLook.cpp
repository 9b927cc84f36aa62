#include "qt/QtLook.h"

#include <cmath>

namespace quillorn {
namespace {
constexpr float kDefaultPoints = 8.25f;
}

QFont toQFont(const std::optional<Font>& font) {
    QFont result(QString::fromLatin1(kSansSerifFace));
    const float points = font ? font->points : kDefaultPoints;
    result.setPixelSize(static_cast<int>(std::lround(points * 96.0f / 72.0f)));
    // DejaVu Sans runs wider than the face the texts were fitted to; condensed, the
    // help window's lines fall where they were meant to.
    result.setStretch(kSansSerifStretch);
    if (font) {
        result.setBold(font->bold);
        result.setUnderline(font->underline);
    }
    return result;
}

QColor resolveColor(const ColorRef& color, const QPalette& palette, QPalette::ColorRole fallback) {
    if (color.rgb) return QColor(color.rgb->red, color.rgb->green, color.rgb->blue);
    if (color.system) {
        switch (*color.system) {
        case SystemColor::ButtonFace: return palette.color(QPalette::Button);
        case SystemColor::ButtonText: return palette.color(QPalette::ButtonText);
        case SystemColor::WindowBackground: return palette.color(QPalette::Base);
        case SystemColor::WindowText: return palette.color(QPalette::Text);
        }
    }
    return palette.color(fallback);
}

}  // namespace quillorn
