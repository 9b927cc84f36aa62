#include "sound/WavePlayer.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <chrono>
#include <utility>

namespace quillorn {
namespace {

constexpr unsigned kDeviceLatencyMicroseconds = 50'000;
constexpr unsigned kChunksPerSecond = 100;  // how soon a newer sound cuts in, at most
constexpr int kWaitMilliseconds = 100;      // the longest the thread waits on the device before looking up
constexpr int kStalledWaits = 10;           // waits without progress before a sound is given up

snd_pcm_format_t alsaFormat(SampleFormat format) {
    switch (format) {
    case SampleFormat::Unsigned8: return SND_PCM_FORMAT_U8;
    case SampleFormat::Signed16: return SND_PCM_FORMAT_S16_LE;
    case SampleFormat::Signed24Packed: return SND_PCM_FORMAT_S24_3LE;
    case SampleFormat::Signed32: return SND_PCM_FORMAT_S32_LE;
    case SampleFormat::Float32: return SND_PCM_FORMAT_FLOAT_LE;
    }
    return SND_PCM_FORMAT_UNKNOWN;
}

// ALSA reports every configuration miss on standard error; a game without sound says nothing.
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

bool sameLayout(const WaveSound& a, const WaveSound& b) {
    return a.format == b.format && a.channels == b.channels && a.framesPerSecond == b.framesPerSecond;
}

}  // namespace

// The ALSA device, open only while a sound plays.
class WavePlayer::Device {
public:
    ~Device() { close(); }

    bool isOpen() const { return pcm_ != nullptr; }
    snd_pcm_t* pcm() const { return pcm_; }

    // False when the device itself cannot be opened.
    bool open(const std::string& name) {
        // Non-blocking, open and writes alike: a busy or stuck device never holds the thread.
        if (snd_pcm_open(&pcm_, name.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) != 0) {
            pcm_ = nullptr;
            return false;
        }
        return true;
    }

    // Prepares the device for the sound's layout; false when it cannot play it.
    bool prepareFor(const WaveSound& sound) {
        if (layout_ && sameLayout(*layout_, sound)) {
            snd_pcm_drop(pcm_);
            return snd_pcm_prepare(pcm_) == 0;
        }
        layout_.reset();
        if (snd_pcm_set_params(pcm_, alsaFormat(sound.format), SND_PCM_ACCESS_RW_INTERLEAVED, sound.channels,
                               sound.framesPerSecond, 1, kDeviceLatencyMicroseconds) != 0)
            return false;
        layout_ = WaveSound{sound.format, sound.channels, sound.framesPerSecond, {}};
        return true;
    }

    void close() {
        if (pcm_ == nullptr) return;
        snd_pcm_close(pcm_);
        pcm_ = nullptr;
        layout_.reset();
    }

private:
    snd_pcm_t* pcm_ = nullptr;
    std::optional<WaveSound> layout_;  // samples left empty
};

WavePlayer::WavePlayer(Alert alert, std::string device) : alert_(std::move(alert)), deviceName_(std::move(device)) {}

WavePlayer::~WavePlayer() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        interrupted_ = true;
    }
    wake_.notify_one();
    if (worker_.joinable()) worker_.join();
}

void WavePlayer::alert() noexcept {
    try {
        if (alert_) alert_();
    } catch (...) {
        // The alert is only a courtesy; its failure changes nothing.
    }
}

void WavePlayer::play(const std::string& path) noexcept {
    try {
        if (deviceFailed_) return;  // no device: stay silent, the file is not at fault
        std::optional<WaveSound> sound = readWaveFile(path);
        if (!sound) {
            alert();
            return;
        }
        {
            const std::lock_guard lock(mutex_);
            next_ = std::move(sound);
            interrupted_ = true;
            if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
        }
        wake_.notify_one();
    } catch (...) {
        // A sound is never worth an exception in the caller.
    }
}

void WavePlayer::run() {
    snd_lib_error_set_handler(ignoreAlsaMessage);
    Device device;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || next_; });
        if (stopping_) return;
        const WaveSound sound = std::move(*next_);
        next_.reset();
        interrupted_ = false;
        lock.unlock();
        playOut(device, sound);
        lock.lock();
        if (next_) continue;
        // Silent from here until the next play: a closed device wakes nobody. Closed
        // outside the lock, so that a play meanwhile does not wait for it.
        lock.unlock();
        device.close();
        lock.lock();
    }
}

void WavePlayer::playOut(Device& device, const WaveSound& sound) {
    if (!device.isOpen() && !device.open(deviceName_)) {
        deviceFailed_ = true;
        return;
    }
    if (!device.prepareFor(sound)) {
        device.close();
        return;
    }
    const std::size_t chunkFrames = std::max<std::size_t>(1, sound.framesPerSecond / kChunksPerSecond);
    const std::uint8_t* frame = sound.samples.data();
    std::size_t left = sound.frames();
    int stalled = 0;
    while (left > 0) {
        if (interrupted_) return;  // the next sound drops what is still queued
        const int ready = snd_pcm_wait(device.pcm(), kWaitMilliseconds);
        const snd_pcm_sframes_t written = ready > 0 ? snd_pcm_writei(device.pcm(), frame, std::min(left, chunkFrames)) : ready;
        if (written == 0 || written == -EAGAIN) {
            if (++stalled == kStalledWaits) device.close();  // a device that takes nothing is given up
            if (!device.isOpen()) return;
            continue;
        }
        if (written < 0) {
            if (snd_pcm_recover(device.pcm(), static_cast<int>(written), 1) != 0) device.close();
            if (!device.isOpen()) return;
            continue;
        }
        stalled = 0;
        frame += static_cast<std::size_t>(written) * sound.bytesPerFrame();
        left -= static_cast<std::size_t>(written);
    }
    waitUntilPlayed(device, sound.framesPerSecond);
}

// Waits while the device plays what is queued, or until a newer sound or the end comes.
void WavePlayer::waitUntilPlayed(Device& device, unsigned framesPerSecond) {
    // A sound shorter than the device's buffer has not started by itself.
    if (snd_pcm_state(device.pcm()) == SND_PCM_STATE_PREPARED) snd_pcm_start(device.pcm());
    for (int round = 0; round < kStalledWaits; ++round) {
        snd_pcm_sframes_t queued = 0;
        if (snd_pcm_state(device.pcm()) != SND_PCM_STATE_RUNNING || snd_pcm_delay(device.pcm(), &queued) != 0 ||
            queued <= 0)
            return;
        const auto playing = std::chrono::microseconds(queued * 1'000'000LL / framesPerSecond) + std::chrono::milliseconds(1);
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, playing, [this] { return interrupted_.load(); })) return;
    }
}

}  // namespace quillorn
