#pragma once

// Picture files made byte by byte, for the cases that no image writer makes: bombs,
// cut-off files, endless animations, pictures at the size limits.
#include <zlib.h>

#include <QByteArray>
#include <cstdint>
#include <string>

namespace quillorn::testing {

inline std::uint32_t crc32Of(const QByteArray& bytes) {
    return static_cast<std::uint32_t>(
        ::crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), static_cast<uInt>(bytes.size())));
}

inline void appendBigEndian(QByteArray& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.append(static_cast<char>((value >> shift) & 0xFFu));
}

inline void appendLittleEndian16(QByteArray& bytes, std::uint16_t value) {
    bytes.append(static_cast<char>(value & 0xFFu));
    bytes.append(static_cast<char>(value >> 8));
}

// A PNG or MNG chunk: length, type, data, CRC.
inline QByteArray chunk(const char* type, const QByteArray& data) {
    QByteArray bytes;
    appendBigEndian(bytes, static_cast<std::uint32_t>(data.size()));
    const QByteArray typed = QByteArray(type) + data;
    bytes.append(typed);
    appendBigEndian(bytes, crc32Of(typed));
    return bytes;
}

inline QByteArray pngHeader(std::uint32_t width, std::uint32_t height, char bitDepth = 8, char colourType = 2) {
    QByteArray header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header.append(bitDepth).append(colourType).append(QByteArray(3, '\0'));
    return chunk("IHDR", header);
}

// The chunks of a valid PNG of one grey, rows compressed as they are made, so that
// even the largest picture takes little memory here. Bytes per pixel: 2 grey and
// alpha, 3 RGB, 4 RGBA, 8 RGBA of 16 bits.
inline QByteArray pngChunks(std::uint32_t width, std::uint32_t height, int bytesPerPixel = 3) {
    const char bitDepth = bytesPerPixel == 8 ? 16 : 8;
    const char colourType = bytesPerPixel == 2 ? 4 : bytesPerPixel == 3 ? 2 : 6;
    QByteArray row(1 + static_cast<qsizetype>(width) * bytesPerPixel, '\x70');
    row[0] = '\0';  // no filter
    z_stream stream{};
    deflateInit(&stream, 1);
    QByteArray compressed;
    char buffer[1 << 16];
    for (std::uint32_t y = 0; y <= height; ++y) {
        const bool last = y == height;
        stream.next_in = last ? nullptr : reinterpret_cast<Bytef*>(row.data());
        stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(buffer, static_cast<qsizetype>(sizeof buffer - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return pngHeader(width, height, bitDepth, colourType) + chunk("IDAT", compressed) + chunk("IEND", QByteArray());
}

inline QByteArray png(std::uint32_t width, std::uint32_t height, int bytesPerPixel = 3) {
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunks(width, height, bytesPerPixel);
}

// A header claiming the size, and next to no picture data.
inline QByteArray pngClaiming(std::uint32_t width, std::uint32_t height) {
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngHeader(width, height) +
           chunk("IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + chunk("IEND", QByteArray());
}

// A GIF of one colour and the given number of frames. Its LZW data sends a clear code
// before every second pixel, so the codes stay 3 bits wide and need no dictionary.
inline QByteArray gif(std::uint16_t width, std::uint16_t height, int frames = 1) {
    QByteArray bytes("GIF89a");
    appendLittleEndian16(bytes, width);
    appendLittleEndian16(bytes, height);
    bytes.append("\x80\x00\x00", 3);                                  // a two-colour table follows
    bytes.append("\x20\x60\xa0\xff\xff\xff", 6);                      // blue-grey and white
    bytes.append("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);  // loops for ever
    QByteArray codes;
    std::uint32_t bits = 0;
    int bitCount = 0;
    const auto put = [&](std::uint32_t code) {
        bits |= code << bitCount;
        bitCount += 3;
        while (bitCount >= 8) {
            codes.append(static_cast<char>(bits & 0xFFu));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    const int pixels = width * height;
    for (int pixel = 0; pixel < pixels; ++pixel) {
        if (pixel % 2 == 0) put(4);  // clear
        put(0);
    }
    put(5);  // end of information
    if (bitCount > 0) codes.append(static_cast<char>(bits & 0xFFu));
    for (int frame = 0; frame < frames; ++frame) {
        bytes.append("\x21\xf9\x04\x04\x0a\x00\x00\x00", 8);  // 100 ms a frame
        bytes.append(',');
        bytes.append(QByteArray(4, '\0'));
        appendLittleEndian16(bytes, width);
        appendLittleEndian16(bytes, height);
        bytes.append('\0');
        bytes.append('\x02');  // LZW minimum code size
        for (qsizetype at = 0; at < codes.size(); at += 255) {
            const QByteArray block = codes.mid(at, 255);
            bytes.append(static_cast<char>(block.size()));
            bytes.append(block);
        }
        bytes.append('\0');
    }
    bytes.append(';');
    return bytes;
}

// An MNG whose loop never shows a frame: a reader that follows it never ends.
inline QByteArray mngEndlessLoop() {
    QByteArray header;
    for (std::uint32_t value : {16u, 16u, 1000u, 0u, 0u, 0u, 0u}) appendBigEndian(header, value);
    QByteArray loop("\0", 1);
    appendBigEndian(loop, 0x7FFFFFFFu);
    QByteArray innerLoop("\1", 1);
    appendBigEndian(innerLoop, 0x7FFFFFFFu);
    return QByteArray("\x8aMNG\r\n\x1a\n", 8) + chunk("MHDR", header) + chunk("LOOP", loop) + chunk("LOOP", innerLoop) +
           chunk("ENDL", QByteArray("\1", 1)) + chunk("ENDL", QByteArray("\0", 1)) + pngChunks(16, 16) +
           chunk("MEND", QByteArray());
}

// An MNG that declares a small frame but holds a 30000 by 30000 picture.
inline QByteArray mngHidingAHugePicture() {
    QByteArray header;
    for (std::uint32_t value : {16u, 16u, 1000u, 0u, 0u, 0u, 0u}) appendBigEndian(header, value);
    return QByteArray("\x8aMNG\r\n\x1a\n", 8) + chunk("MHDR", header) + pngHeader(30000, 30000) +
           chunk("IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + chunk("IEND", QByteArray()) +
           chunk("MEND", QByteArray());
}

// The picture with its stored size replaced, where the format keeps it in a fixed place.
inline QByteArray withJpegSize(QByteArray jpeg, std::uint16_t width, std::uint16_t height) {
    const qsizetype frame = jpeg.indexOf(QByteArray("\xff\xc0", 2));
    if (frame < 0) return jpeg;
    jpeg[frame + 5] = static_cast<char>(height >> 8);
    jpeg[frame + 6] = static_cast<char>(height & 0xFF);
    jpeg[frame + 7] = static_cast<char>(width >> 8);
    jpeg[frame + 8] = static_cast<char>(width & 0xFF);
    return jpeg;
}

inline QByteArray withBmpSize(QByteArray bmp, std::uint32_t width, std::uint32_t height) {
    for (int byte = 0; byte < 4; ++byte) {
        bmp[18 + byte] = static_cast<char>((width >> (8 * byte)) & 0xFF);
        bmp[22 + byte] = static_cast<char>((height >> (8 * byte)) & 0xFF);
    }
    return bmp;
}

// A lossy WebP keeps 14 bits of each side in its key-frame header.
inline QByteArray withWebpSize(QByteArray webp, std::uint16_t width, std::uint16_t height) {
    const qsizetype start = webp.indexOf(QByteArray("\x9d\x01\x2a", 3));
    if (start < 0) return webp;
    webp[start + 3] = static_cast<char>(width & 0xFF);
    webp[start + 4] = static_cast<char>(width >> 8);
    webp[start + 5] = static_cast<char>(height & 0xFF);
    webp[start + 6] = static_cast<char>(height >> 8);
    return webp;
}

// A GIF whose screen and only frame claim the size, with one pixel of data.
inline QByteArray gifClaiming(std::uint16_t width, std::uint16_t height) {
    QByteArray bytes = gif(1, 1);
    for (const qsizetype at : {qsizetype{6}, bytes.indexOf(',') + 5}) {
        bytes[at] = static_cast<char>(width & 0xFF);
        bytes[at + 1] = static_cast<char>(width >> 8);
        bytes[at + 2] = static_cast<char>(height & 0xFF);
        bytes[at + 3] = static_cast<char>(height >> 8);
    }
    return bytes;
}

// An EXIF block saying "turn a quarter clockwise to show", put after the JPEG's start.
inline QByteArray withExifQuarterTurn(const QByteArray& jpeg) {
    const QByteArray exif(
        "\xff\xe1\x00\x22"
        "Exif\0\0"
        "MM\0\x2a\0\0\0\x08"
        "\0\x01"
        "\x01\x12\0\x03\0\0\0\x01\0\x06\0\0"
        "\0\0\0\0",
        36);
    return jpeg.left(2) + exif + jpeg.mid(2);
}

}  // namespace quillorn::testing
