#include "qt/QtPictureLoader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <memory>

#include "decoder/PictureDecoder.h"
#include "forms/RunTimeError.h"
#include "qt/BusyScope.h"
#include "qt/QtPicture.h"

namespace quillorn {
namespace {

using namespace std::chrono_literals;

constexpr DecodeBounds kDecodeBounds{5s, 60s};
// Long enough for the start-up frame to reach the screen, far shorter than it takes to drop a file.
constexpr auto kDecoderStartDelay = 500ms;

[[noreturn]] void fail(const std::string& why) { throw RunTimeError(ErrorKind::PictureLoad, why); }

class FirstPaintWatcher : public QObject {
public:
    FirstPaintWatcher(QWidget& window, PictureDecoder& decoder) : QObject(&window), decoder_(decoder) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Not alongside the first frame: a starting decoder would compete with it for the machine.
            // The window goes before the decoder's owner does, and takes the timer with it.
            QTimer::singleShot(kDecoderStartDelay, watched, [&decoder = decoder_] { decoder.prepare(); });
            deleteLater();
        }
        return false;
    }

private:
    PictureDecoder& decoder_;
};

// The file name's ending, lower case, when it could name a format; else empty.
std::string formatHintOf(const std::string& fileName) {
    const std::size_t dot = fileName.find_last_of("./");
    if (dot == std::string::npos || fileName[dot] != '.') return {};
    std::string ending = fileName.substr(dot + 1);
    for (char& letter : ending) {
        if (letter >= 'A' && letter <= 'Z')
            letter = static_cast<char>(letter - 'A' + 'a');
        else if ((letter < 'a' || letter > 'z') && (letter < '0' || letter > '9'))
            return {};
    }
    return ending;
}

}  // namespace

std::unique_ptr<PictureDecoder> decoderBesideProgram() {
    return std::make_unique<PictureDecoder>(QCoreApplication::applicationDirPath().toStdString() + "/quillorn-decoder",
                                            kDecodeBounds);
}

PicturePtr loadPictureFile(const std::string& fileName, PictureDecoder& decoder) {
    // Never a name relative to the working directory: a URL would otherwise become one.
    if (fileName.empty() || fileName.front() != '/') fail("Only a local file given by its full path is read.");
    // Non-blocking, so that opening a FIFO cannot wait for a writer; the type is
    // checked on the open descriptor, so the path cannot change in between.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) fail("The file cannot be opened.");
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        fail("This is not a regular file.");
    }
    DecodedPicture decoded;
    {
        const BusyScope busy;
        decoded = decoder.decode(fd, formatHintOf(fileName));
    }
    ::close(fd);
    switch (decoded.status) {
    case decoder::DecodeStatus::Decoded: return std::make_shared<QtPicture>(std::move(decoded.image));
    case decoder::DecodeStatus::TooLarge: throw RunTimeError(ErrorKind::PictureTooLarge, decoded.reason);
    case decoder::DecodeStatus::Unreadable: break;
    }
    fail("The file is not a picture that can be read: " + decoded.reason);
}

void prepareDecoderAfterFirstPaint(QWidget& window, PictureDecoder& decoder) {
    window.installEventFilter(new FirstPaintWatcher(window, decoder));
}

}  // namespace quillorn
