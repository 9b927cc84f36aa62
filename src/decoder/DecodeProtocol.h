#pragma once

#include <cstddef>
#include <cstdint>

namespace quillorn::decoder {

// What the game and its picture decoder say to each other over one socket: the
// decoder says it is ready once it is in its sandbox, the game sends one request
// carrying the open file, the decoder answers once and ends.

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

// Sent by the decoder once it is bounded and before it reads anything from the game:
// the decoder's time is counted from here.
constexpr std::uint8_t kDecoderReady = 'R';

constexpr std::uint8_t kDecodeRequestMarker = 'D';

// The file travels beside the request as SCM_RIGHTS.
struct DecodeRequest {
    std::uint8_t marker = kDecodeRequestMarker;
    // The file name's ending, lower case (say "tga"), or empty: a format to try where
    // the content names none of the formats with a signature.
    char formatHint[15] = {};
};
// The decoder reads its socket as standard input.
constexpr int kChannelDescriptor = 0;

}  // namespace quillorn::decoder
