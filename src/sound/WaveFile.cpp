/*
 * Reads a regular file of at most 64 MiB whole, checks its RIFF and WAVE marks, and walks its
 * chunks from offset 12. The "fmt " chunk sets the sample format, channels and rate. The first
 * "data" chunk after it supplies the samples, cut to whole frames. A data chunk before any format,
 * an unknown layout, or running out of chunks gives nothing.
 */
#include "sound/WaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace quillorn {
namespace {

// Minutes of CD-quality sound; anything larger is not one of the game's short sounds.
constexpr off_t kLargestFileBytes = off_t{64} << 20;

// Format tags from the fmt chunk. The extensible tag carries the real tag in its sub-format, at
// body offset 24.
constexpr std::uint16_t kIntegerPcm = 1;
constexpr std::uint16_t kFloatPcm = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;

// Closes the descriptor when it leaves scope, so every early return in readRegularFile closes it.
// A negative value from a failed open is never closed.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::optional<std::vector<std::uint8_t>> readRegularFile(const std::string& path) {
    // Non-blocking, so that a pipe named like a wave file cannot hold the caller in open().
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size > kLargestFileBytes)
        return std::nullopt;
    // Sized from fstat. If the file yields fewer bytes than that, through an error or end of file,
    // the loop returns nothing.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(file.get(), bytes.data() + done, bytes.size() - done);
        if (got <= 0) return std::nullopt;
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

// Assembles from the last byte down: 0x44 0xAC gives 0xAC44, which is 44100.
std::uint32_t littleEndian(const std::uint8_t* at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | at[i];
    return value;
}

std::optional<SampleFormat> sampleFormat(std::uint16_t tag, unsigned bitsPerSample) {
    // Float PCM is taken only at 32 bits. Integer PCM is taken at 8, 16, 24 or 32 bits.
    if (tag == kFloatPcm) return bitsPerSample == 32 ? std::optional(SampleFormat::Float32) : std::nullopt;
    if (tag != kIntegerPcm) return std::nullopt;
    switch (bitsPerSample) {
    case 8: return SampleFormat::Unsigned8;
    case 16: return SampleFormat::Signed16;
    case 24: return SampleFormat::Signed24Packed;
    case 32: return SampleFormat::Signed32;
    default: return std::nullopt;
    }
}

}  // namespace

std::size_t WaveSound::bytesPerFrame() const {
    std::size_t bytesPerSample = 2;
    switch (format) {
    case SampleFormat::Unsigned8: bytesPerSample = 1; break;
    case SampleFormat::Signed16: bytesPerSample = 2; break;
    case SampleFormat::Signed24Packed: bytesPerSample = 3; break;
    case SampleFormat::Signed32:
    case SampleFormat::Float32: bytesPerSample = 4; break;
    }
    // Signed16 in stereo gives 2 * 2 = 4 bytes per frame.
    return bytesPerSample * channels;
}

std::optional<WaveSound> readWaveFile(const std::string& path) {
    const auto bytes = readRegularFile(path);
    if (!bytes || bytes->size() < 12 || std::memcmp(bytes->data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes->data() + 8, "WAVE", 4) != 0)
        return std::nullopt;

    WaveSound sound;
    bool haveFormat = false;
    const std::uint8_t* const file = bytes->data();
    std::size_t chunk = 12;
    // Loops while another chunk's 8-byte header fits in the file.
    while (bytes->size() >= chunk + 8) {
        const std::uint8_t* body = file + chunk + 8;
        // A chunk that claims more than the file holds is cut to what is there.
        const std::size_t size = std::min<std::size_t>(littleEndian(file + chunk + 4, 4), bytes->size() - chunk - 8);
        if (std::memcmp(file + chunk, "fmt ", 4) == 0 && size >= 16) {
            std::uint16_t tag = static_cast<std::uint16_t>(littleEndian(body, 2));
            // An extensible format shorter than 26 bytes keeps 0xFFFE, which sampleFormat refuses.
            if (tag == kExtensible && size >= 26) tag = static_cast<std::uint16_t>(littleEndian(body + 24, 2));
            // Bits per sample sit at body offset 14, channels at 2, and the rate at 4.
            const auto format = sampleFormat(tag, littleEndian(body + 14, 2));
            sound.channels = littleEndian(body + 2, 2);
            sound.framesPerSecond = littleEndian(body + 4, 4);
            // Between 1 and 8 channels, and a nonzero rate. The nonzero channel count keeps
            // bytesPerFrame, and the division below, away from zero.
            if (!format || sound.channels == 0 || sound.channels > 8 || sound.framesPerSecond == 0) return std::nullopt;
            sound.format = *format;
            haveFormat = true;
        } else if (std::memcmp(file + chunk, "data", 4) == 0) {
            if (!haveFormat) return std::nullopt;
            // A 10-byte data chunk at 4 bytes per frame keeps 8 bytes.
            const std::size_t whole = size - size % sound.bytesPerFrame();
            sound.samples.assign(body, body + whole);
            return sound;
        }
        // A 7-byte chunk moves the walk on by 8 + 7 + 1 = 16 bytes.
        chunk += 8 + size + (size & 1);  // chunks are padded to even sizes
    }
    return std::nullopt;
}

}  // namespace quillorn
