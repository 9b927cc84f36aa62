// Start-up, the built-in picture draw, and the sounds with their switch.
#include <cmath>

#include "puzzle_window/Form1.h"

namespace quillorn {
namespace {
constexpr std::int16_t kTrue = -1;
constexpr std::int16_t kFalse = 0;
constexpr std::int16_t kLowerCaseS = 's';
}  // namespace

void Form1::Form_Load() {
    SoundOn = kTrue;
    // The start-up sound bypasses PlaySound: neither the switch nor a shuffle can silence it.
    platform_.playWave(platform_.programFolder() + platform_.pathSeparator() + "intro.wav");
    InPlay = kFalse;
    PickBuiltInPicture();
    Shuffling = kFalse;
}

void Form1::PickBuiltInPicture() {
    const float r = random_.Rnd();
    const int k = static_cast<int>(std::floor(2.0f * r)) + 1;
    PictureClip1().setPicture(k == 1 ? Picture5().Picture() : Picture6().Picture());
}

void Form1::PlaySound(const std::string& WhatWave) {
    if (SoundOn == kFalse) return;
    if (Shuffling == kTrue) return;
    try {
        platform_.playWave(platform_.programFolder() + platform_.pathSeparator() + WhatWave + ".wav");
    } catch (...) {
        // A sound that cannot play is no reason to stop the game.
    }
}

void Form1::Form_KeyPress(std::int16_t& KeyAscii) {
    if (KeyAscii == kLowerCaseS) SoundOn = static_cast<std::int16_t>(~SoundOn);
}

}  // namespace quillorn
