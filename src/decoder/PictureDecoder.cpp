/*
 * Runs each picture decode in a separate decoder process and brings back its answer. prepare
 * spawns a process on one end of a seqpacket socket pair and watches the other end for its ready
 * byte. decode takes that waiting process, sends the request with the file beside it, and runs a
 * local event loop until an answer arrives, the process ends, or a time bound passes. The answer's
 * pixels are mapped read-only from the sealed memory file sent with it. Each process is killed and
 * reaped after its one file, and a replacement is prepared on the next event-loop turn.
 */
#include "decoder/PictureDecoder.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <ctime>
#include <optional>
#include <utility>

#include "decoder/DescriptorChannel.h"

extern char** environ;

namespace quillorn {
namespace {

using decoder::DecodeAnswer;
using decoder::DecodeStatus;
using decoder::PixelFormat;

DecodedPicture unreadable(std::string reason) { return {DecodeStatus::Unreadable, QImage(), std::move(reason)}; }

struct Mapping {
    void* address;
    std::size_t bytes;
};

// QImage cleanup function: unmaps the pixels and frees the Mapping record once the last copy of
// the image is released.
void unmap(void* info) {
    const auto* mapping = static_cast<Mapping*>(info);
    ::munmap(mapping->address, mapping->bytes);
    delete mapping;
}

// The pixels stay in the decoder's sealed memory file: mapped, not copied. A file
// that is not sealed, or smaller than the answer says, is refused.
QImage mapPixels(const DecodeAnswer& answer, int memoryFile) {
    // The figures come from another process, so they are checked before any size is derived from
    // them. Height of at least 5 keeps width at most 2^26/5, so width*4 fits in an int for the
    // bytes-per-line.
    if (answer.width < decoder::kMinSidePixels || answer.height < decoder::kMinSidePixels ||
        std::int64_t{answer.width} * answer.height > decoder::kMaxPixels)
        return {};
    // The format is read from raw bytes, so a value other than the two named ones is refused.
    if (answer.format != PixelFormat::Rgb32 && answer.format != PixelFormat::Argb32Premultiplied) return {};
    constexpr int kSeals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE;
    const int seals = ::fcntl(memoryFile, F_GET_SEALS);
    // Example: 100 by 50 pixels need 100*4*50 = 20000 bytes. A shorter file would make reads past
    // its end fault, so it is refused.
    const auto bytes = static_cast<std::size_t>(answer.width) * 4 * static_cast<std::size_t>(answer.height);
    struct stat status {};
    if (seals < 0 || (seals & kSeals) != kSeals || ::fstat(memoryFile, &status) != 0 ||
        static_cast<std::size_t>(status.st_size) < bytes)
        return {};
    void* address = ::mmap(nullptr, bytes, PROT_READ, MAP_SHARED, memoryFile, 0);
    if (address == MAP_FAILED) return {};
    const QImage::Format format =
        answer.format == PixelFormat::Rgb32 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
    // The image does not own the bytes. unmap runs with its Mapping when the last shared copy
    // goes.
    return QImage(static_cast<const uchar*>(address), answer.width, answer.height, answer.width * 4, format, unmap,
                  new Mapping{address, bytes});
}

DecodedPicture readAnswer(int socket) {
    DecodeAnswer answer;
    int memoryFile = -1;
    if (!decoder::receiveMessage(socket, &answer, sizeof answer, memoryFile))
        return unreadable("The picture decoder ended without an answer.");
    // The reason may arrive without a terminator, so its last byte is forced to zero before it is
    // read as a C string.
    answer.reason[sizeof answer.reason - 1] = '\0';
    DecodedPicture result{answer.status, QImage(), answer.reason};
    if (answer.status == DecodeStatus::Decoded) {
        result.image = memoryFile >= 0 ? mapPixels(answer, memoryFile) : QImage();
        if (result.image.isNull()) result = unreadable("The picture decoder's answer is not sound.");
    } else if (answer.status != DecodeStatus::TooLarge) {
        result.status = DecodeStatus::Unreadable;
    }
    // A mapping made from the file stays valid after its descriptor is closed, so the descriptor
    // is closed in every case.
    if (memoryFile >= 0) ::close(memoryFile);
    return result;
}

// The process's CPU time, all its threads together; nothing once it is reaped.
std::optional<std::chrono::nanoseconds> cpuTimeOf(pid_t pid) {
    clockid_t clock{};
    timespec time{};
    if (::clock_getcpuclockid(pid, &clock) != 0 || ::clock_gettime(clock, &time) != 0) return std::nullopt;
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

// How often a decoding process's CPU time is read.
constexpr std::chrono::milliseconds kCpuCheckInterval{50};

}  // namespace

PictureDecoder::PictureDecoder(std::string program, DecodeBounds bounds)
    : program_(std::move(program)), bounds_(bounds) {}

// Ends and reaps a waiting decoder, so none outlives this object.
PictureDecoder::~PictureDecoder() { endWaiting(); }

void PictureDecoder::prepare() {
    // At most one decoder waits; a repeated call leaves it in place.
    if (waiting_.pid > 0) return;
    int ends[2];
    // SOCK_CLOEXEC keeps both ends out of the child except the copy that dup2 places at descriptor
    // 0.
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], decoder::kChannelDescriptor);
    posix_spawnattr_init(&attributes);
    // The child starts with no blocked signals and every signal at its default action, whatever
    // the game has set.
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
    waiting_ = {pid, ends[0]};
    watchWaiting();
}

// The decoder's first message says it is ready; anything after it, before a
// request, means it has ended or broken, and it is ended and reaped at once.
void PictureDecoder::watchWaiting() {
    waitingWatch_ = new QSocketNotifier(waiting_.socket, QSocketNotifier::Read, &lifetime_);
    QObject::connect(waitingWatch_, &QSocketNotifier::activated, &lifetime_, [this] { onWaitingActivity(); });
}

void PictureDecoder::onWaitingActivity() {
    if (!waiting_.ready && receiveReady(waiting_)) return;
    endWaiting();
}

void PictureDecoder::stopWatchingWaiting() {
    if (!waitingWatch_) return;
    waitingWatch_->setEnabled(false);
    waitingWatch_->deleteLater();  // it may be the sender of the current call
    waitingWatch_ = nullptr;
}

void PictureDecoder::endWaiting() {
    stopWatchingWaiting();
    end(waiting_);
}

// Takes the decoder's ready message, and starts counting its CPU time from there.
bool PictureDecoder::receiveReady(Process& process) {
    std::uint8_t message = 0;
    int descriptor = -1;
    const bool received = decoder::receiveMessage(process.socket, &message, sizeof message, descriptor);
    if (descriptor >= 0) ::close(descriptor);
    if (!received || message != decoder::kDecoderReady) return false;
    process.ready = true;
    // If the CPU clock cannot be read, the count starts from zero, so time used before readiness
    // counts too.
    process.cpuAtReady = cpuTimeOf(process.pid).value_or(std::chrono::nanoseconds{0});
    return true;
}

bool PictureDecoder::hasEnded(const Process& process) {
    siginfo_t info{};
    // WNOWAIT leaves the process unreaped, so end can still collect its usage. si_pid stays 0
    // while it runs, and a waitid error counts as ended.
    return ::waitid(P_PID, static_cast<id_t>(process.pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0;
}

DecodedPicture PictureDecoder::decode(int file, std::string_view formatHint) {
    // decode runs a nested event loop, so a call arriving from inside it is refused instead of
    // nested.
    if (busy_) return unreadable("Another picture is being decoded.");
    // A decoder that died unnoticed (no event loop ran since) is replaced.
    if (waiting_.pid > 0 && hasEnded(waiting_)) endWaiting();
    prepare();
    if (waiting_.pid <= 0) return unreadable("The picture decoder cannot be started.");
    busy_ = true;
    stopWatchingWaiting();  // the wait for the answer watches the socket now
    // Once moved out of waiting_, the process is no longer seen by endWaiting or readyProcess
    // while it decodes.
    Process process = std::exchange(waiting_, Process{});

    decoder::DecodeRequest request;
    // A hint of 15 bytes or more is dropped. The request starts zero-filled, so a copied hint of
    // up to 14 bytes stays terminated.
    if (formatHint.size() < sizeof request.formatHint) formatHint.copy(request.formatHint, formatHint.size());
    DecodedPicture result;
    if (!decoder::sendMessage(process.socket, &request, sizeof request, file)) {
        result = unreadable("The picture decoder is gone.");
    } else {
        switch (waitForAnswer(process)) {
        case Wait::Answered: result = readAnswer(process.socket); break;
        case Wait::Gone: result = unreadable("The picture decoder ended without an answer."); break;
        case Wait::TooLong: result = unreadable("The picture took too long to decode."); break;
        }
    }
    // Ended whatever the outcome, so no decoder ever reads a second file.
    end(process);
    busy_ = false;
    // The next decoder starts once this drop has had its turn.
    QTimer::singleShot(0, &lifetime_, [this] { prepare(); });
    return result;
}

// Runs the event loop until the answer comes, the decoder ends, or it has used up its
// CPU time since it said it was ready, or the wall-clock backstop since the request.
PictureDecoder::Wait PictureDecoder::waitForAnswer(Process& process) {
    QEventLoop loop;
    Wait outcome = Wait::TooLong;
    auto finish = [&](Wait how) {
        outcome = how;
        loop.quit();
    };
    QSocketNotifier notifier(process.socket, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &loop, [&] {
        // A decoder asked before its ready byte was taken sends that byte first; the CPU bound
        // counts only from it, while the backstop already runs.
        if (process.ready)
            finish(Wait::Answered);
        else if (!receiveReady(process))
            finish(Wait::Gone);
    });
    QTimer cpuCheck;
    QObject::connect(&cpuCheck, &QTimer::timeout, &loop, [&] {
        const auto used = cpuTimeOf(process.pid);
        // Example: with cpuAtReady at 40 ms and a bound of 2000 ms, the wait ends at the first 50
        // ms check after the clock passes 2040 ms.
        if (process.ready && used && *used - process.cpuAtReady > bounds_.cpuTime) finish(Wait::TooLong);
    });
    cpuCheck.start(kCpuCheckInterval);
    QTimer backstop;
    backstop.setSingleShot(true);
    QObject::connect(&backstop, &QTimer::timeout, &loop, [&] { finish(Wait::TooLong); });
    backstop.start(bounds_.wallTime);
    // Returns only through finish. The notifier and timers are locals, so they stop with this
    // function.
    loop.exec();
    return outcome;
}

void PictureDecoder::end(Process& process) {
    if (process.pid <= 0) return;
    ::kill(process.pid, SIGKILL);
    int status = 0;
    rusage usage{};
    // Blocking, and retried on EINTR: it reaps the process and fills usage with its peak resident
    // size and CPU time.
    while (::wait4(process.pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    lastProcess_ = process.pid;
    lastPeakKilobytes_ = usage.ru_maxrss;
    // Example: 1 s 600000 µs user plus 0 s 500000 µs system gives 1 s and 1100000 µs, which is 2.1
    // s.
    lastCpuTime_ = std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    ::close(process.socket);
    // Reset so that a second end on the same Process returns at once.
    process = Process{};
}

}  // namespace quillorn
