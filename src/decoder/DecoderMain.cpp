// The picture decoder: a short-lived process that reads one dropped file, handed
// over as an open descriptor, and answers with its pixels in a sealed memory file.
// It loads every image plugin, then gives up files, network, new processes and most
// of its memory and time before it reads a byte of the untrusted file.
#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSemaphore>
#include <QThreadPool>
#include <csignal>
#include <cstring>
#include <string>
#include <utility>

#include "decoder/DecodeProtocol.h"
#include "decoder/DescriptorChannel.h"
#include "decoder/FileCompleteness.h"
#include "decoder/PictureReader.h"
#include "decoder/Sandbox.h"

namespace quillorn::decoder {
namespace {

constexpr std::size_t kMaxPictureBytes = static_cast<std::size_t>(kMaxPixels) * 4;
// Qt converts large pictures on pool threads; they are started before the sandbox
// forbids new ones, and kept.
constexpr int kPoolThreads = 2;

// Warnings that a reader gives for a file that ends before its picture does.
constexpr const char* kIncompleteMarks[] = {
    "Premature end", "Corrupt JPEG data", "Read Error", "truncated", "Truncated", "incomplete", "Incomplete",
};

constexpr const char* kIncomplete = "The file ends before its picture does.";

std::string firstIncompleteWarning;

void collectWarning(QtMsgType, const QMessageLogContext&, const QString& message) {
    const std::string text = message.toStdString();
    if (!firstIncompleteWarning.empty()) return;
    for (const char* mark : kIncompleteMarks)
        if (text.find(mark) != std::string::npos) firstIncompleteWarning = text;
}

// Loads every image plugin and runs each codec once on a tiny picture, so that no
// library needs to open a file after the sandbox is shut.
void loadImageCodecs() {
    QImage sample(8, 8, QImage::Format_ARGB32);
    sample.fill(Qt::darkCyan);
    const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        if (writable.contains(format)) QImageWriter(&buffer, format).write(sample);
        buffer.seek(0);
        QImageReader reader(&buffer, format);
        reader.read();
    }
}

void startPoolThreads() {
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    pool->setMaxThreadCount(kPoolThreads);
    // Static: a task may still be inside leave.acquire() when this function returns.
    static QSemaphore arrived, leave;
    for (int thread = 0; thread < kPoolThreads; ++thread)
        pool->start([] {
            arrived.release();
            leave.acquire();
        });
    arrived.acquire(kPoolThreads);  // every task holds its own thread now
    leave.release(kPoolThreads);
}

// Waits for the game's one request and the file that comes with it.
int receiveFile(QByteArray& formatHint) {
    pollfd ready{kChannelDescriptor, POLLIN, 0};
    if (::poll(&ready, 1, -1) != 1) return -1;
    DecodeRequest request;
    int file = -1;
    if (!receiveMessage(kChannelDescriptor, &request, sizeof request, file)) return -1;
    if (request.marker == kDecodeRequestMarker && file >= 0) {
        const std::size_t hintLength = ::strnlen(request.formatHint, sizeof request.formatHint);
        formatHint = QByteArray(request.formatHint, static_cast<qsizetype>(hintLength));
        return file;
    }
    if (file >= 0) ::close(file);
    return -1;
}

DecodeAnswer refusal(DecodeStatus status, const std::string& reason) {
    DecodeAnswer result;
    result.status = status;
    std::strncpy(result.reason, reason.c_str(), sizeof result.reason - 1);
    return result;
}

// The memory file, mapped as a picture of the declared size in the reader's format,
// so that a reader that fills the picture it is given writes straight into it.
class Canvas {
public:
    Canvas(int memoryFile, QSize size, QImage::Format format)
        : bytes_(static_cast<std::size_t>(size.width()) * 4 * static_cast<std::size_t>(size.height())) {
        if (size.isValid() && (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied))
            address_ = ::mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED, memoryFile, 0);
        if (address_ != MAP_FAILED)
            image = QImage(static_cast<uchar*>(address_), size.width(), size.height(), size.width() * 4, format);
    }
    ~Canvas() { release(); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool holds(const QImage& picture) const {
        return address_ != MAP_FAILED && picture.constBits() == address_ &&
               picture.bytesPerLine() == picture.width() * 4;
    }
    // No writable mapping may remain when the file is sealed.
    void release() {
        image = QImage();
        if (address_ != MAP_FAILED) ::munmap(address_, bytes_);
        address_ = MAP_FAILED;
    }

    QImage image;

private:
    std::size_t bytes_;
    void* address_ = MAP_FAILED;
};

// Puts the pixels into the memory file, unless they are there already, and seals it,
// so that the game can map it knowing that its size and content stay as they are.
bool publish(const QImage& image, Canvas& canvas, int memoryFile) {
    const auto rowBytes = static_cast<std::size_t>(image.width()) * 4;
    const std::size_t bytes = rowBytes * static_cast<std::size_t>(image.height());
    if (!canvas.holds(image)) {
        canvas.release();
        void* mapped = ::mmap(nullptr, bytes, PROT_WRITE, MAP_SHARED, memoryFile, 0);
        if (mapped == MAP_FAILED) return false;
        for (int row = 0; row < image.height(); ++row)
            std::memcpy(static_cast<char*>(mapped) + rowBytes * static_cast<std::size_t>(row), image.constScanLine(row),
                        rowBytes);
        ::munmap(mapped, bytes);
    }
    canvas.release();
    return ::ftruncate(memoryFile, static_cast<off_t>(bytes)) == 0 &&
           ::fcntl(memoryFile, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) == 0;
}

DecodeAnswer decode(int file, const QByteArray& formatHint, int memoryFile) {
    QFile device;
    if (!device.open(file, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return refusal(DecodeStatus::Unreadable, "The file cannot be read.");
    QBuffer tga;
    if (formatHint == "tga" && !namesItsFormat(QImageReader::imageFormat(&device))) {
        tga.setData(asTga2(device));
        tga.open(QIODevice::ReadOnly);
    }
    QImageReader reader;
    setUpPictureReader(reader, tga.size() > 0 ? static_cast<QIODevice&>(tga) : device, formatHint);
    // The file's own structure before any pixel: a reader would wait for bytes it claims
    // and lacks. The PNG reader does so already to tell the size, as it reads every
    // chunk before the first image data; other readers tell it from the header alone.
    const QByteArray format = reader.format();
    const bool complete = fileIsComplete(format.toStdString(), file);
    if (!complete && format == "png") return refusal(DecodeStatus::Unreadable, kIncomplete);
    // A picture too large is refused undecoded, even when its file ends early.
    const QSize declared = reader.size();
    if (declared.isValid() && std::int64_t{declared.width()} * declared.height() > kMaxPixels)
        return refusal(DecodeStatus::TooLarge, "The picture has too many pixels.");
    if (!complete) return refusal(DecodeStatus::Unreadable, kIncomplete);
    Canvas canvas(memoryFile, declared, reader.imageFormat());
    QImage image = std::move(canvas.image);  // one holder only, or the reader would copy it
    if (!reader.read(&image)) return refusal(DecodeStatus::Unreadable, reader.errorString().toStdString());
    if (!firstIncompleteWarning.empty()) return refusal(DecodeStatus::Unreadable, firstIncompleteWarning);
    if (std::int64_t{image.width()} * image.height() > kMaxPixels)
        return refusal(DecodeStatus::TooLarge, "The picture has too many pixels.");
    if (image.width() < kMinSidePixels || image.height() < kMinSidePixels)
        return refusal(DecodeStatus::Unreadable, "The picture is smaller than 5 by 5 pixels.");

    DecodeAnswer result;
    result.status = DecodeStatus::Decoded;
    result.format = image.hasAlphaChannel() ? PixelFormat::Argb32Premultiplied : PixelFormat::Rgb32;
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.isNull() || !publish(image, canvas, memoryFile))
        return refusal(DecodeStatus::Unreadable, "The picture does not fit in the decoder's memory.");
    result.width = image.width();
    result.height = image.height();
    return result;
}

}  // namespace
}  // namespace quillorn::decoder

int main() {
    using namespace quillorn::decoder;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);      // never outlives the game
    ::close_range(3, ~0U, 0);                // nothing of the game's but the socket
    qInstallMessageHandler(collectWarning);  // the game's output stays the game's
    loadImageCodecs();
    startPoolThreads();
    // Made at the largest size now: once the sandbox forbids growing files, it can only shrink.
    const int memoryFile = ::memfd_create("quillorn-picture", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (memoryFile < 0 || ::ftruncate(memoryFile, static_cast<off_t>(kMaxPictureBytes)) != 0) return 1;
    // No sandbox, no decode: the game sees the decoder end without an answer.
    if (!enterSandbox(kDecoderLimits)) ::_exit(1);
    firstIncompleteWarning.clear();
    if (!sendMessage(kChannelDescriptor, &kDecoderReady, sizeof kDecoderReady, -1)) ::_exit(0);

    QByteArray formatHint;
    const int file = receiveFile(formatHint);
    if (file < 0) ::_exit(0);  // the game closed the socket: nothing to decode
    const DecodeAnswer result = decode(file, formatHint, memoryFile);
    sendMessage(kChannelDescriptor, &result, sizeof result, result.status == DecodeStatus::Decoded ? memoryFile : -1);
    ::_exit(0);
}
