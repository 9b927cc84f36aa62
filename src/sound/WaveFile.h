#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillorn {

// The sample layouts a wave file may carry, as the sound device takes them.
enum class SampleFormat { Unsigned8, Signed16, Signed24Packed, Signed32, Float32 };

// A wave file's sound, read whole: its samples are interleaved frames, little-endian.
struct WaveSound {
    SampleFormat format = SampleFormat::Signed16;
    unsigned channels = 0;
    unsigned framesPerSecond = 0;
    std::vector<std::uint8_t> samples;

    std::size_t bytesPerFrame() const;
    std::size_t frames() const { return samples.size() / bytesPerFrame(); }
};

// Reads a RIFF wave file of integer or float PCM; nothing for a file that is missing, not
// a regular file, larger than a sound needs to be, or not such a wave.
std::optional<WaveSound> readWaveFile(const std::string& path);

}  // namespace quillorn
