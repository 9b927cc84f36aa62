// The board: tile numbers, the four shifts with their move count, and the win test.
#include <limits>
#include <string>

#include "puzzle_window/Form1.h"

namespace quillorn {

void Form1::ResetPuzzle() {
    std::int16_t k = 0;
    for (int r = 0; r < TileNumbers::kSide; ++r)
        for (int c = 0; c < TileNumbers::kSide; ++c) TileGrid(c, r) = k++;
}

void Form1::ShowMoves() { Label2().setCaption("Movements: " + std::to_string(Moves)); }

void Form1::SlideUp(std::int16_t Start) { shift("up", Start, 5); }
void Form1::SlideDown(std::int16_t Start) { shift("down", Start, -5); }
void Form1::SlideLeft(std::int16_t Start) { shift("left", Start, 1); }
void Form1::SlideRight(std::int16_t Start) { shift("right", Start, -1); }

void Form1::EdgeButton_Click(int commandNumber) {
    const EdgeButton& button = edgeButton(commandNumber);
    switch (button.direction) {
    case ShiftDirection::Up: SlideUp(button.start); break;
    case ShiftDirection::Down: SlideDown(button.start); break;
    case ShiftDirection::Left: SlideLeft(button.start); break;
    case ShiftDirection::Right: SlideRight(button.start); break;
    }
}

// Moves the line Start, Start + step, ... one cell toward Start; the picture and the
// number of the Start cell wrap round to the far end, the picture through Picture2.
void Form1::shift(const char* waveName, std::int16_t start, int step) {
    PlaySound(waveName);
    if (Moves == std::numeric_limits<std::int32_t>::max())
        throw RunTimeError(ErrorKind::Overflow, "The move counter cannot count any higher.");
    ++Moves;
    ShowMoves();

    auto cell = [&](int k) { return start + k * step; };
    Picture2().setPicture(Picture1(cell(0)).Picture());
    for (int k = 0; k < TileNumbers::kSide - 1; ++k) Picture1(cell(k)).setPicture(Picture1(cell(k + 1)).Picture());
    Picture1(cell(TileNumbers::kSide - 1)).setPicture(Picture2().Picture());

    rotateLine(start, step);
    CheckPuzzle();
}

void Form1::rotateLine(int first, int step) {
    auto number = [&](int k) -> std::int16_t& {
        const int cell = first + k * step;
        return TileGrid(cell % TileNumbers::kSide, cell / TileNumbers::kSide);
    };
    const std::int16_t putAside = number(0);
    for (int k = 0; k < TileNumbers::kSide - 1; ++k) number(k) = number(k + 1);
    number(TileNumbers::kSide - 1) = putAside;
}

// A win needs every cell to hold its own tile: comparing the numbers as one run of
// digits would also accept arrangements such as 0 12 3 ... / 1 11 2 ..., which are not solved.
void Form1::CheckPuzzle() {
    if (InPlay == 0) return;
    if (Shuffling != 0) return;
    if (!TileGrid.isSolved()) return;
    InPlay = 0;
    PlaySound("win");
    platform_.MsgBox("All Hail The Conqueror!! Movements: " + std::to_string(Moves), MessageIcon::Exclamation,
                     "Quillorn:");
}

}  // namespace quillorn
