#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QImageReader>

#include "decoder/DecodeProtocol.h"

namespace quillorn::decoder {

// Room for a 16-bit picture of kMaxPixels in the reader's own format.
constexpr int kReaderAllocationLimitMegabytes = 2 * static_cast<int>((kMaxPixels * 4) >> 20) + 16;

// Whether the content names its format for sure. TGA has no signature; WBMP's header
// is so loose that many other files pass for one, and a TGA usually begins with the
// four bytes that begin an ICO or CUR.
inline bool namesItsFormat(const QByteArray& contentFormat) {
    return !contentFormat.isEmpty() && contentFormat != "tga" && contentFormat != "wbmp" && contentFormat != "ico" &&
           contentFormat != "cur";
}

// Qt reads a TGA only as TGA 2.0, which ends in a footer that many programs leave out.
constexpr char kTgaFooterSignature[] = "TRUEVISION-XFILE.";  // then a NUL
// Header, identification field, colour map and pixels of the largest TGA a board may use.
constexpr qint64 kMaxTgaBytes = 18 + 255 + 65536 * 4 + kMaxPixels * 4;

// A file named as a TGA whose content names no format, given the footer of a TGA 2.0
// file without extension areas if it lacks one; empty when it is too large to be one.
inline QByteArray asTga2(QIODevice& device) {
    if (device.size() > kMaxTgaBytes) return {};
    QByteArray bytes = device.readAll();
    device.seek(0);
    const QByteArray signature(kTgaFooterSignature, sizeof kTgaFooterSignature);
    if (!bytes.endsWith(signature)) bytes += QByteArray(8, '\0') + signature;
    return bytes;
}

// Points the reader at the device with the decoder's settings. The content decides the
// format where it has a signature; otherwise the hinted format (the file name's ending)
// if its reader takes the content; otherwise whatever the content resembles.
inline void setUpPictureReader(QImageReader& reader, QIODevice& device, const QByteArray& formatHint) {
    QByteArray format = QImageReader::imageFormat(&device);
    if (!namesItsFormat(format) && QImageReader::supportedImageFormats().contains(formatHint)) {
        QImageReader hinted(&device, formatHint);
        hinted.setAutoDetectImageFormat(false);
        if (hinted.canRead()) format = formatHint;
    }
    device.seek(0);
    reader.setDevice(&device);
    reader.setFormat(format);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(kReaderAllocationLimitMegabytes);
}

}  // namespace quillorn::decoder
