#pragma once

#include <compare>

namespace quillorn {

// A length on a window: 15 twips make one pixel. Held in single precision,
// which keeps every whole twip below 2^24 exact and lets centring leave half a twip.
class Twips {
public:
    constexpr Twips() = default;
    constexpr explicit Twips(float value) : value_(value) {}

    constexpr float value() const { return value_; }

    friend constexpr Twips operator+(Twips a, Twips b) { return Twips(a.value_ + b.value_); }
    friend constexpr Twips operator-(Twips a, Twips b) { return Twips(a.value_ - b.value_); }
    friend constexpr Twips operator-(Twips a) { return Twips(-a.value_); }
    friend constexpr Twips operator*(Twips a, float k) { return Twips(a.value_ * k); }
    friend constexpr Twips operator/(Twips a, float k) { return Twips(a.value_ / k); }
    friend constexpr auto operator<=>(Twips, Twips) = default;

private:
    float value_ = 0.0f;
};

inline constexpr float kTwipsPerPixel = 15.0f;

constexpr Twips operator""_tw(unsigned long long value) { return Twips(static_cast<float>(value)); }
constexpr Twips operator""_tw(long double value) { return Twips(static_cast<float>(value)); }

}  // namespace quillorn
