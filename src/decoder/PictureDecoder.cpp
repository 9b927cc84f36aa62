#include "decoder/PictureDecoder.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <utility>

#include "decoder/DescriptorChannel.h"

extern char** environ;

namespace quillorn {
namespace {

using decoder::DecodeAnswer;
using decoder::DecodeStatus;
using decoder::PixelFormat;

DecodedPicture unreadable(std::string reason) { return {DecodeStatus::Unreadable, QImage(), std::move(reason)}; }

// Eats every input event while a picture is decoded: no click, key or drop may run
// in between, and none is kept to run afterwards.
class InputEater : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::InputMethod:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Close:
            return true;
        default:
            return false;
        }
    }
};

struct Mapping {
    void* address;
    std::size_t bytes;
};

void unmap(void* info) {
    const auto* mapping = static_cast<Mapping*>(info);
    ::munmap(mapping->address, mapping->bytes);
    delete mapping;
}

// The pixels stay in the decoder's sealed memory file: mapped, not copied. A file
// that is not sealed, or smaller than the answer says, is refused.
QImage mapPixels(const DecodeAnswer& answer, int memoryFile) {
    if (answer.width < decoder::kMinSidePixels || answer.height < decoder::kMinSidePixels ||
        std::int64_t{answer.width} * answer.height > decoder::kMaxPixels)
        return {};
    if (answer.format != PixelFormat::Rgb32 && answer.format != PixelFormat::Argb32Premultiplied) return {};
    constexpr int kSeals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE;
    const int seals = ::fcntl(memoryFile, F_GET_SEALS);
    const auto bytes = static_cast<std::size_t>(answer.width) * 4 * static_cast<std::size_t>(answer.height);
    struct stat status {};
    if (seals < 0 || (seals & kSeals) != kSeals || ::fstat(memoryFile, &status) != 0 ||
        static_cast<std::size_t>(status.st_size) < bytes)
        return {};
    void* address = ::mmap(nullptr, bytes, PROT_READ, MAP_SHARED, memoryFile, 0);
    if (address == MAP_FAILED) return {};
    const QImage::Format format =
        answer.format == PixelFormat::Rgb32 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
    return QImage(static_cast<const uchar*>(address), answer.width, answer.height, answer.width * 4, format, unmap,
                  new Mapping{address, bytes});
}

DecodedPicture readAnswer(int socket) {
    DecodeAnswer answer;
    int memoryFile = -1;
    if (!decoder::receiveMessage(socket, &answer, sizeof answer, memoryFile))
        return unreadable("The picture decoder ended without an answer.");
    answer.reason[sizeof answer.reason - 1] = '\0';
    DecodedPicture result{answer.status, QImage(), answer.reason};
    if (answer.status == DecodeStatus::Decoded) {
        result.image = memoryFile >= 0 ? mapPixels(answer, memoryFile) : QImage();
        if (result.image.isNull()) result = unreadable("The picture decoder's answer is not sound.");
    } else if (answer.status != DecodeStatus::TooLarge) {
        result.status = DecodeStatus::Unreadable;
    }
    if (memoryFile >= 0) ::close(memoryFile);
    return result;
}

bool readable(int socket) {
    pollfd ready{socket, POLLIN, 0};
    return ::poll(&ready, 1, 0) > 0;
}

}  // namespace

PictureDecoder::PictureDecoder(std::string program, std::chrono::milliseconds timeBound)
    : program_(std::move(program)), timeBound_(timeBound) {}

PictureDecoder::~PictureDecoder() { end(ready_); }

void PictureDecoder::prepare() {
    if (ready_.pid > 0) return;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], decoder::kChannelDescriptor);
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char* const arguments[] = {program_.data(), nullptr};
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, program_.c_str(), &actions, &attributes, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[1]);
    if (failed != 0) {
        ::close(ends[0]);
        return;
    }
    ready_ = {pid, ends[0]};
}

DecodedPicture PictureDecoder::decode(int file) {
    if (busy_) return unreadable("Another picture is being decoded.");
    prepare();
    if (ready_.pid <= 0) return unreadable("The picture decoder cannot be started.");
    busy_ = true;
    Process process = std::exchange(ready_, Process{});

    DecodedPicture result;
    const std::uint8_t request = decoder::kDecodeRequest;
    if (!decoder::sendMessage(process.socket, &request, sizeof request, file))
        result = unreadable("The picture decoder is gone.");
    else if (!waitForAnswer(process.socket))
        result = unreadable("The picture took too long to decode.");
    else
        result = readAnswer(process.socket);
    end(process);
    busy_ = false;
    // The next decoder starts once this drop has had its turn.
    QTimer::singleShot(0, &lifetime_, [this] { prepare(); });
    return result;
}

// The windows go on painting meanwhile, show the busy cursor and eat all input.
bool PictureDecoder::waitForAnswer(int socket) {
    if (readable(socket)) return true;
    if (!QCoreApplication::instance()) {
        pollfd ready{socket, POLLIN, 0};
        return ::poll(&ready, 1, static_cast<int>(timeBound_.count())) > 0;
    }
    QEventLoop loop;
    QSocketNotifier notifier(socket, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(timeBound_);
    InputEater eater;
    QCoreApplication::instance()->installEventFilter(&eater);
    const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (gui) QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    loop.exec();
    if (gui) QGuiApplication::restoreOverrideCursor();
    QCoreApplication::instance()->removeEventFilter(&eater);
    return readable(socket);
}

void PictureDecoder::end(Process& process) {
    if (process.pid <= 0) return;
    ::kill(process.pid, SIGKILL);
    int status = 0;
    rusage usage{};
    while (::wait4(process.pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    lastProcess_ = process.pid;
    lastPeakKilobytes_ = usage.ru_maxrss;
    ::close(process.socket);
    process = Process{};
}

}  // namespace quillorn
