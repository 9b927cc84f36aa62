#pragma once

#include <sys/types.h>

#include <QImage>
#include <QObject>
#include <chrono>
#include <string>
#include <string_view>

#include "decoder/DecodeProtocol.h"

class QSocketNotifier;

namespace quillorn {

struct DecodedPicture {
    decoder::DecodeStatus status = decoder::DecodeStatus::Unreadable;
    QImage image;        // the pixels, mapped from the decoder's memory file, when decoded
    std::string reason;  // why not, when not
};

struct DecodeBounds {
    // The decoder's own CPU time, counted from its ready message: a busy machine slows
    // a decoder but does not make it look endless.
    std::chrono::milliseconds cpuTime;
    // Counted from the request, only against a decoder that never gets to run.
    std::chrono::milliseconds wallTime;
};

// The game's side of the picture decoder: keeps one decoder process started and
// waiting, hands it a file, and waits for its answer within the bounds while the
// event loop runs. Each decoder reads one file and is then ended and reaped; none
// outlives its file, and one that dies while it waits is reaped at once and replaced
// at the next file. Needs a QCoreApplication.
class PictureDecoder {
public:
    PictureDecoder(std::string program, DecodeBounds bounds);
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // Starts a decoder to wait for the next file, unless one waits already.
    void prepare();
    // Decodes the open file; the caller keeps the descriptor. The hint, the file name's
    // ending, names a format to try where the content has no signature. Never throws.
    DecodedPicture decode(int file, std::string_view formatHint = {});

    // The waiting decoder's process once it has said it is ready, else -1.
    pid_t readyProcess() const { return waiting_.ready ? waiting_.pid : -1; }
    // The last decoder that ended: its process, now reaped, and its peak memory and
    // CPU time as the kernel counted them.
    pid_t lastProcess() const { return lastProcess_; }
    long lastPeakKilobytes() const { return lastPeakKilobytes_; }
    std::chrono::microseconds lastCpuTime() const { return lastCpuTime_; }
    bool busy() const { return busy_; }

private:
    struct Process {
        pid_t pid = -1;
        int socket = -1;
        bool ready = false;
        std::chrono::nanoseconds cpuAtReady{0};
    };
    enum class Wait { Answered, Gone, TooLong };

    static bool receiveReady(Process& process);
    static bool hasEnded(const Process& process);
    Wait waitForAnswer(Process& process);
    void watchWaiting();
    void onWaitingActivity();
    void stopWatchingWaiting();
    void endWaiting();
    void end(Process& process);

    std::string program_;
    DecodeBounds bounds_;
    Process waiting_;
    QSocketNotifier* waitingWatch_ = nullptr;  // the ready message, or the end of the waiting decoder
    bool busy_ = false;
    pid_t lastProcess_ = -1;
    long lastPeakKilobytes_ = 0;
    std::chrono::microseconds lastCpuTime_{0};
    QObject lifetime_;  // ends the calls queued for this decoder, and its watch, with it
};

}  // namespace quillorn
