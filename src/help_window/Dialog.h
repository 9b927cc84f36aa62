#pragma once

#include <functional>
#include <string>

#include "forms/Form.h"
#include "platform/Platform.h"

namespace quillorn {

// The puzzle window's sound operation, the one thing the help window needs of it.
using SoundOperation = std::function<void(const std::string& WhatWave)>;

// The help window: the rules and hints over a sky picture, with one OK button.
// It has no state of its own; its sounds go through the puzzle window.
class Dialog : public Form {
public:
    // The maker's address that the window's caption names.
    static constexpr const char* kMakerAddress = "quillorn.example.org";

    Dialog(SoundOperation PlaySound, Platform& platform);

    void Form_Load();
    void OKButton_Click();

private:
    void createControls();

    SoundOperation PlaySound_;
    Platform& platform_;
};

}  // namespace quillorn
