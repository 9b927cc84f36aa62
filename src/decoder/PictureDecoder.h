#pragma once

#include <sys/types.h>

#include <QImage>
#include <QObject>
#include <chrono>
#include <string>

#include "decoder/DecodeProtocol.h"

namespace quillorn {

struct DecodedPicture {
    decoder::DecodeStatus status = decoder::DecodeStatus::Unreadable;
    QImage image;        // the pixels, mapped from the decoder's memory file, when decoded
    std::string reason;  // why not, when not
};

// The game's side of the picture decoder: keeps one decoder process started and
// waiting, hands it a file, and waits for its answer at most timeBound while the
// windows go on painting and take no input. Each decoder reads one file and is
// then ended and reaped; none outlives its file.
class PictureDecoder {
public:
    PictureDecoder(std::string program, std::chrono::milliseconds timeBound);
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // Starts a decoder to wait for the next file, unless one waits already.
    void prepare();
    // Decodes the open file; the caller keeps the descriptor. Never throws.
    DecodedPicture decode(int file);

    // The last decoder that ended: its process, now reaped, and its peak memory as
    // the kernel counted it.
    pid_t lastProcess() const { return lastProcess_; }
    long lastPeakKilobytes() const { return lastPeakKilobytes_; }
    bool busy() const { return busy_; }

private:
    struct Process {
        pid_t pid = -1;
        int socket = -1;
    };
    bool waitForAnswer(int socket);
    void end(Process& process);

    std::string program_;
    std::chrono::milliseconds timeBound_;
    Process ready_;
    bool busy_ = false;
    pid_t lastProcess_ = -1;
    long lastPeakKilobytes_ = 0;
    QObject lifetime_;  // ends the calls queued for this decoder with it
};

}  // namespace quillorn
