// HINT, QUIT and HELP, and the click on the hint overlay.
#include "help_window/Dialog.h"
#include "puzzle_window/Form1.h"

namespace quillorn {

void Form1::Command25_Click() {
    PlaySound("but");
    if (Picture4().Visible()) return;
    Picture3().setTop(Picture1(0).Top());
    Picture3().setLeft(Picture1(0).Left());
    Picture3().setVisible(!Picture3().Visible());
}

void Form1::Picture3_Click() { Picture3().setVisible(false); }

void Form1::Command24_Click() {
    PlaySound("but");
    platform_.endProgram();
}

// The help window is built afresh from its description at every opening.
void Form1::Command26_Click() {
    Dialog dialog([this](const std::string& WhatWave) { PlaySound(WhatWave); }, platform_);
    platform_.showModal(dialog);
}

}  // namespace quillorn
