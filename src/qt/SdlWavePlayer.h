#pragma once

#include <functional>
#include <string>

struct Mix_Chunk;

namespace quillorn {

// Plays wave files through SDL2_mixer on a single channel. SDL_mixer plays a sound to
// its very end, which QSoundEffect does not. Only SDL's audio subsystem is used, so it
// stays out of Qt's way. Call from one thread only.
class SdlWavePlayer {
public:
    using Alert = std::function<void()>;  // the desktop's alert sound, for a missing or unreadable file

    explicit SdlWavePlayer(Alert alert);
    ~SdlWavePlayer();  // halts, frees, closes audio

    SdlWavePlayer(const SdlWavePlayer&) = delete;
    SdlWavePlayer& operator=(const SdlWavePlayer&) = delete;

    // Starts the sound and returns at once; the sound playing is cut off first. The file
    // is read afresh each time. Without an audio device this does nothing.
    void play(const std::string& path) noexcept;

private:
    bool openAudio();
    void stopAndFree();
    void alert() noexcept;

    Alert alert_;
    Mix_Chunk* chunk_ = nullptr;
    bool audioOpen_ = false;
};

}  // namespace quillorn
