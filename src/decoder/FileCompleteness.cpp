#include "decoder/FileCompleteness.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace quillorn::decoder {
namespace {

// Reads the file at given offsets without moving its position.
class Bytes {
public:
    explicit Bytes(int file) : file_(file) {
        struct stat status {};
        size_ = ::fstat(file, &status) == 0 ? status.st_size : 0;
    }
    std::int64_t size() const { return size_; }
    std::optional<std::uint32_t> at(std::int64_t offset, int count, bool bigEndian) const {
        std::uint8_t bytes[4] = {};
        if (count < 1 || count > 4 || offset < 0 || offset + count > size_ ||
            ::pread(file_, bytes, static_cast<std::size_t>(count), offset) != count)
            return std::nullopt;
        std::uint32_t value = 0;
        for (int index = 0; index < count; ++index) {
            const int from = bigEndian ? index : count - 1 - index;
            value = (value << 8) | bytes[from];
        }
        return value;
    }

private:
    int file_;
    std::int64_t size_ = 0;
};

// Chunks from the signature on, until IEND.
bool pngIsComplete(const Bytes& bytes) {
    for (std::int64_t offset = 8;;) {
        const auto length = bytes.at(offset, 4, true);
        const auto type = bytes.at(offset + 4, 4, true);
        if (!length || !type) return false;
        const std::int64_t next = offset + 12 + *length;
        if (next > bytes.size()) return false;
        if (*type == 0x49454E44u) return true;  // IEND
        offset = next;
    }
}

// Skips a run of data sub-blocks; returns the offset after its zero-length end.
std::optional<std::int64_t> skipSubBlocks(const Bytes& bytes, std::int64_t offset) {
    for (;;) {
        const auto length = bytes.at(offset, 1, false);
        if (!length) return std::nullopt;
        offset += 1 + *length;
        if (*length == 0) return offset;
    }
}

std::int64_t colourTableBytes(std::uint32_t flags) {
    return (flags & 0x80u) ? 3 * (std::int64_t{2} << (flags & 7u)) : 0;
}

// The blocks up to the end of the first image's data.
bool gifIsComplete(const Bytes& bytes) {
    const auto screenFlags = bytes.at(10, 1, false);
    if (!screenFlags) return false;
    std::int64_t offset = 13 + colourTableBytes(*screenFlags);
    for (;;) {
        const auto introducer = bytes.at(offset, 1, false);
        if (!introducer) return false;
        if (*introducer == 0x21) {  // extension: label, then sub-blocks
            const auto end = skipSubBlocks(bytes, offset + 2);
            if (!end) return false;
            offset = *end;
        } else if (*introducer == 0x2C) {  // image: descriptor, table, code size, data
            const auto imageFlags = bytes.at(offset + 9, 1, false);
            if (!imageFlags) return false;
            return skipSubBlocks(bytes, offset + 10 + colourTableBytes(*imageFlags) + 1).has_value();
        } else {
            return false;  // the trailer or garbage before any image
        }
    }
}

// RIFF counts the bytes that follow its first eight.
bool webpIsComplete(const Bytes& bytes) {
    const auto riffSize = bytes.at(4, 4, false);
    return riffSize && 8 + std::int64_t{*riffSize} <= bytes.size();
}

// Uncompressed rows from the pixel offset on, each padded to four bytes.
bool bmpIsComplete(const Bytes& bytes) {
    const auto pixelOffset = bytes.at(10, 4, false);
    const auto headerSize = bytes.at(14, 4, false);
    if (!pixelOffset || !headerSize || *pixelOffset > bytes.size()) return false;  // cut inside its headers
    if (*headerSize < 40) return true;  // old headers: the reader's matter
    const auto width = bytes.at(18, 4, false);
    const auto height = bytes.at(22, 4, false);
    const auto bitsPerPixel = bytes.at(28, 2, false);
    const auto compression = bytes.at(30, 4, false);
    if (!width || !height || !bitsPerPixel || !compression) return false;  // cut inside its own header
    if (*compression != 0 && *compression != 3) return true;
    const std::int64_t rows = std::abs(static_cast<std::int64_t>(static_cast<std::int32_t>(*height)));
    const std::int64_t rowBytes =
        (static_cast<std::int64_t>(static_cast<std::int32_t>(*width)) * *bitsPerPixel + 31) / 32 * 4;
    // Divided, not multiplied: the header's figures may be as large as it likes.
    return rowBytes <= 0 || rows <= (bytes.size() - *pixelOffset) / rowBytes;
}

}  // namespace

bool fileIsComplete(std::string_view format, int file) {
    const Bytes bytes(file);
    if (format == "png") return pngIsComplete(bytes);
    if (format == "gif") return gifIsComplete(bytes);
    if (format == "webp") return webpIsComplete(bytes);
    if (format == "bmp") return bmpIsComplete(bytes);
    return true;
}

}  // namespace quillorn::decoder
