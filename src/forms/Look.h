#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quillorn {

// The stored looks of a control: fixed by the window's description, never
// changed while the program runs. An empty optional means the platform's default.
struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Font {
    std::string face;
    float points = 8.25f;
    bool bold = false;
    bool underline = false;
};

enum class BorderStyle { None, FlatSingle, Sunken3D };
enum class TextAlignment { Left, Center };

// System colours that the platform resolves from its own palette.
enum class SystemColor { ButtonFace, ButtonText, WindowBackground, WindowText };

struct ColorRef {
    std::optional<Rgb> rgb;          // a fixed colour
    std::optional<SystemColor> system;  // else a system colour; neither: the platform's default
};

struct Look {
    BorderStyle border = BorderStyle::Sunken3D;
    ColorRef background;
    ColorRef foreground;
    std::optional<Font> font;
    TextAlignment alignment = TextAlignment::Left;
    bool transparentBackground = false;
};

}  // namespace quillorn
