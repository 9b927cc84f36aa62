#pragma once

#include <cstddef>
#include <cstdint>

namespace quillorn::decoder {

// What the game and its picture decoder say to each other over one socket: the
// game sends one message carrying the open file, the decoder answers once and ends.

// The most pixels a picture may have: 256 MiB at four bytes a pixel. No board
// cut from a larger picture fits a screen of up to 8K.
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 26;
// Smaller pictures would give tiles and edge buttons no width at all.
constexpr int kMinSidePixels = 5;

enum class DecodeStatus : std::uint32_t {
    Decoded,     // the pixels come with the answer, in a sealed memory file
    TooLarge,    // readable, but beyond kMaxPixels: refused before decoding
    Unreadable,  // not a picture, damaged, incomplete or too small
};

// Pixel formats of a decoded picture, each four bytes a pixel.
enum class PixelFormat : std::uint32_t { Rgb32, Argb32Premultiplied };

struct DecodeAnswer {
    DecodeStatus status = DecodeStatus::Unreadable;
    PixelFormat format = PixelFormat::Rgb32;
    std::int32_t width = 0;
    std::int32_t height = 0;
    char reason[200] = {};  // why it was not decoded, for diagnostics
};

// One byte marks the request; the file travels beside it as SCM_RIGHTS.
constexpr std::uint8_t kDecodeRequest = 'D';
// The decoder reads its socket as standard input.
constexpr int kChannelDescriptor = 0;

}  // namespace quillorn::decoder
