#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "sound/WaveFile.h"

namespace quillorn {

// Plays wave files one at a time on the system's sound device through ALSA. The file is
// read by the caller at each play; a thread of the player's own opens the device, plays
// the sound to its end and closes the device again, so that the caller never waits for
// the device and a silent player costs no wake-ups. A device that fails to open is not
// tried again. Call play from one thread only.
class WavePlayer {
public:
    using Alert = std::function<void()>;  // the desktop's alert sound, for a missing or unreadable file

    // `device` is an ALSA device name; "default" is the user's configured output.
    explicit WavePlayer(Alert alert, std::string device = "default");
    ~WavePlayer();  // cuts the sound off and closes the device

    WavePlayer(const WavePlayer&) = delete;
    WavePlayer& operator=(const WavePlayer&) = delete;

    // Starts the sound and returns at once; the sound playing is cut off. Without a
    // device this does nothing.
    void play(const std::string& path) noexcept;

    // The device would not open: the player stays silent for good.
    bool deviceFailed() const { return deviceFailed_; }

private:
    class Device;

    void run();
    void playOut(Device& device, const WaveSound& sound);
    void waitUntilPlayed(Device& device, unsigned framesPerSecond);
    void alert() noexcept;

    Alert alert_;
    const std::string deviceName_;
    std::atomic<bool> deviceFailed_{false};
    std::atomic<bool> interrupted_{false};  // a newer sound or the end waits: stop the one playing
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<WaveSound> next_;
    bool stopping_ = false;
    std::thread worker_;  // started by the first play
};

}  // namespace quillorn
