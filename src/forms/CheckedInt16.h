#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "RunTimeError.h"

namespace quillorn {

// Signed 16-bit arithmetic that raises an overflow error instead of wrapping.
inline std::int16_t toInt16(long long value, const char* what) {
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        throw RunTimeError(ErrorKind::Overflow, what);
    return static_cast<std::int16_t>(value);
}

// A fraction rounds to the nearest whole number, a half to the even one.
inline std::int16_t roundToInt16(double value, const char* what) {
    if (!std::isfinite(value)) throw RunTimeError(ErrorKind::Overflow, what);
    const double rounded = std::nearbyint(value);
    if (rounded < std::numeric_limits<std::int16_t>::min() || rounded > std::numeric_limits<std::int16_t>::max())
        throw RunTimeError(ErrorKind::Overflow, what);
    return static_cast<std::int16_t>(rounded);
}

inline std::int16_t multiplyInt16(std::int16_t a, std::int16_t b, const char* what) {
    return toInt16(static_cast<long long>(a) * b, what);
}

}  // namespace quillorn
