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
