#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "forms/Form.h"
#include "help_window/Dialog.h"
#include "platform/Platform.h"
#include "platform/PictureClip.h"
#include "platform/RandomSource.h"
#include "puzzle_window/EdgeButtons.h"
#include "puzzle_window/TileNumbers.h"

namespace quillorn {

enum class ShuffleLevel { Squire, Knight };

// The puzzle window: the board of 25 tiles and its 20 edge buttons, the side
// buttons, and all game state. Flags are 16-bit, -1 for true and 0 for false.
class Form1 : public Form {
public:
    static constexpr const char* kMakerAddress = Dialog::kMakerAddress;

    Form1(Platform& platform, RandomSource& random);
    ~Form1() override;

    // Game state, in declared order.
    std::int16_t SoundOn = 0;
    TileNumbers TileGrid;
    std::int16_t Shuffling = 0;
    std::int32_t Moves = 0;
    std::int16_t InPlay = 0;

    // Start-up.
    void Form_Load();
    void PickBuiltInPicture();

    // Board, shifts and win test.
    void ResetPuzzle();
    void ShowMoves();
    void SlideUp(std::int16_t Start);
    void SlideDown(std::int16_t Start);
    void SlideLeft(std::int16_t Start);
    void SlideRight(std::int16_t Start);
    void CheckPuzzle();
    // Click procedure of the edge buttons Command2 to Command21, by their number.
    void EdgeButton_Click(int commandNumber);

    // Sound.
    void PlaySound(const std::string& WhatWave);
    void Form_KeyPress(std::int16_t& KeyAscii);

    // Rebuild.
    void Command1_Click();
    void TooBig();

    // Shuffle.
    void Command22_Click();
    void Command23_Click();
    void ShufflePuzzle(ShuffleLevel level);

    // Picture sources.
    void Command1_MouseDown(MouseButton button);
    void Picture4_Click();
    void Form_OLEDragDrop(const DropData& data);
    void Picture1_OLEDragDrop(int Index, const DropData& data);
    void Picture4_OLEDragDrop(const DropData& data);

    // Hint, quit and help.
    void Command24_Click();
    void Command25_Click();
    void Command26_Click();
    void Picture3_Click();

    // Controls.
    Control& Picture1(int index) const { return *tiles_.at(static_cast<std::size_t>(index)); }
    Control& Command(int number) const { return *commands_.at(static_cast<std::size_t>(number)); }
    Control& Picture2() const { return *picture2_; }
    Control& Picture3() const { return *picture3_; }
    Control& Picture4() const { return *picture4_; }
    Control& Picture5() const { return *picture5_; }
    Control& Picture6() const { return *picture6_; }
    Control& Label1() const { return *label1_; }
    Control& Label2() const { return *label2_; }
    PictureClip& PictureClip1() const { return *pictureClip_; }

private:
    void createControls();
    void bindEvents();
    void shift(const char* waveName, std::int16_t start, int step);
    void rotateLine(int first, int step);
    void sizeTile(int index);
    bool cellsFitTiles() const;
    void layOutBoard();
    void layOutWindow();
    void dropPicture(const DropData& data);
    bool putDroppedPicture(const std::string& fileName);

    Platform& platform_;
    RandomSource& random_;
    std::unique_ptr<PictureClip> pictureClip_;
    std::array<Control*, 25> tiles_{};
    std::array<Control*, 27> commands_{};  // Command1 to Command26 by number
    // Looked up once: the shifts reach these on every move.
    Control* picture2_ = nullptr;
    Control* picture3_ = nullptr;
    Control* picture4_ = nullptr;
    Control* picture5_ = nullptr;
    Control* picture6_ = nullptr;
    Control* label1_ = nullptr;
    Control* label2_ = nullptr;
    bool tooBigRunning_ = false;
};

}  // namespace quillorn
