#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <optional>

#include "forms/Look.h"

namespace quillorn {

// The face that stands in for the stored "MS Sans Serif", and for the default font.
inline constexpr const char* kSansSerifFace = "DejaVu Sans";
inline constexpr int kSansSerifStretch = 86;  // percent of the face's own width

// Stored point sizes are meant at 96 dots per inch; pixel sizes keep text the
// same size whatever the screen reports.
QFont toQFont(const std::optional<Font>& font);

QColor resolveColor(const ColorRef& color, const QPalette& palette, QPalette::ColorRole fallback);

}  // namespace quillorn
