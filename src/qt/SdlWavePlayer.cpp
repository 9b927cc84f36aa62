#include "qt/SdlWavePlayer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cstring>
#include <memory>
#include <utility>

namespace quillorn {
namespace {

constexpr int kChannel = 0;
constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;  // about 23 ms: a click's sound follows the click

struct RwCloser {
    void operator()(SDL_RWops* rw) const noexcept { SDL_RWclose(rw); }
};
using RwPtr = std::unique_ptr<SDL_RWops, RwCloser>;

// Mix_LoadWAV_RW also decodes AIFF, Ogg, MP3 and others; only a true RIFF wave may play.
bool isRiffWave(SDL_RWops* rw) {
    char head[12];
    if (SDL_RWread(rw, head, 1, sizeof head) != sizeof head) return false;
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return false;
    return SDL_RWseek(rw, 0, RW_SEEK_SET) == 0;
}

Mix_Chunk* loadWave(const std::string& path) {
    const RwPtr rw(SDL_RWFromFile(path.c_str(), "rb"));
    if (!rw || !isRiffWave(rw.get())) return nullptr;
    return Mix_LoadWAV_RW(rw.get(), 0);
}

}  // namespace

SdlWavePlayer::SdlWavePlayer(Alert alert) : alert_(std::move(alert)) {}

SdlWavePlayer::~SdlWavePlayer() {
    if (!audioOpen_) return;
    stopAndFree();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlWavePlayer::openAudio() {
    if (audioOpen_) return true;
    // SDL would otherwise take over SIGINT and SIGTERM from the rest of the program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kChannels, kBufferFrames) != 0) {
        // Quit again so that a later play starts over and may find a device plugged in since.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    audioOpen_ = true;
    return true;
}

void SdlWavePlayer::stopAndFree() {
    // The chunk may be freed only once the mixer no longer reads it.
    Mix_HaltChannel(kChannel);
    if (chunk_ != nullptr) {
        Mix_FreeChunk(chunk_);
        chunk_ = nullptr;
    }
}

void SdlWavePlayer::alert() noexcept {
    try {
        if (alert_) alert_();
    } catch (...) {
        // The alert is only a courtesy; its failure changes nothing.
    }
}

void SdlWavePlayer::play(const std::string& path) noexcept {
    try {
        if (!openAudio()) return;  // no device: stay silent, the file is not at fault
        // Read before halting, so the gap between the old sound and the new stays short.
        Mix_Chunk* next = loadWave(path);
        stopAndFree();
        if (next == nullptr) {
            alert();
            return;
        }
        if (Mix_PlayChannel(kChannel, next, 0) < 0) {
            Mix_FreeChunk(next);
            return;
        }
        chunk_ = next;
    } catch (...) {
        // A sound is never worth an exception in the caller.
    }
}

}  // namespace quillorn
