// The rebuild: a fresh, solved board cut from the picture-clip component's picture,
// with the board, the side buttons and the window laid out for its tile size.
#include <limits>

#include "forms/CheckedInt16.h"
#include "puzzle_window/Form1.h"

namespace quillorn {
namespace {

constexpr Twips kMargin = 100_tw;
constexpr std::int16_t kTwipsPerPixel16 = 15;
constexpr const char* kTileTooLarge = "The picture's cells are too large to lay out as tiles.";

// Sets a flag for the life of a scope, also when an error leaves it.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

void Form1::Command1_Click() {
    PlaySound("but");
    InPlay = 0;
    Label2().setVisible(true);
    Moves = 0;
    ShowMoves();
    Picture4().setVisible(false);
    Label1().setVisible(false);
    ResetPuzzle();

    for (int row = 0; row < 5; ++row) {
        Control& tile = Picture1(5 * row);
        sizeTile(5 * row);
        tile.setLeft(Picture1(0).Width() + kMargin);
    }
    for (int column = 0; column < 5; ++column) {
        Control& tile = Picture1(column);
        sizeTile(column);
        tile.setTop(Picture1(0).Height() + kMargin);
    }
    for (int index = 0; index < TileNumbers::kCells; ++index) {
        sizeTile(index);
        Picture1(index).setPicture(PictureClip1().GraphicCell(static_cast<std::int16_t>(index)));
    }
    layOutBoard();
    layOutWindow();

    // A window wider than the screen is refused once per user action; should even a
    // built-in picture not fit, its board stays rather than asking again without end.
    if (Width() > platform_.screenWidth() && !tooBigRunning_) {
        TooBig();
        return;
    }
    Picture3().setPicture(PictureClip1().picture());
}

// Each product is formed right before it is set, so a height beyond the limit
// leaves the width already set.
void Form1::sizeTile(int index) {
    Control& tile = Picture1(index);
    tile.setWidth(Twips(multiplyInt16(toInt16(PictureClip1().CellWidth(), kTileTooLarge), kTwipsPerPixel16,
                                      kTileTooLarge)));
    tile.setHeight(Twips(multiplyInt16(toInt16(PictureClip1().CellHeight(), kTileTooLarge), kTwipsPerPixel16,
                                       kTileTooLarge)));
}

bool Form1::cellsFitTiles() const {
    constexpr long kLargestCell = std::numeric_limits<std::int16_t>::max() / kTwipsPerPixel16;
    return PictureClip1().CellWidth() <= kLargestCell && PictureClip1().CellHeight() <= kLargestCell;
}

void Form1::TooBig() {
    platform_.MsgBox("Image is too large to use.", MessageIcon::Stop, "Sorry!");
    PickBuiltInPicture();
    FlagScope running(tooBigRunning_);
    try {
        Command1_Click();
    } catch (const RunTimeError&) {
        // One more try with the same picture; a second error goes on to the caller.
        Command1_Click();
    }
}

// A 7 by 7 grid of tile-sized cells 100 twips in from the client area's corner:
// the tiles fill the inner 5 by 5, the edge buttons the ring beside their lines.
// Every value is read back from controls set before it.
void Form1::layOutBoard() {
    for (int row = 0; row < 5; ++row) {
        for (int column = 1; column < 5; ++column) {
            const Control& left = Picture1(5 * row + column - 1);
            Picture1(5 * row + column).setLeft(left.Left() + left.Width());
        }
        Control& above = Command(2 + row);
        above.setWidth(Picture1(row).Width());
        above.setLeft(Picture1(row).Left());
        Control& below = Command(7 + row);
        below.setWidth(Picture1(20 + row).Width());
        below.setLeft(above.Left());
    }
    for (int number = 12; number <= 21; ++number) {
        Command(number).setWidth(Command(2).Width());
        Command(number).setHeight(Picture1(1).Height());
    }
    for (int column = 0; column < 5; ++column) {
        for (int row = 1; row < 5; ++row) {
            const Control& above = Picture1(5 * (row - 1) + column);
            Picture1(5 * row + column).setTop(above.Top() + above.Height());
        }
        if (column > 0) {
            Command(12 + column - 1).setTop(Picture1(5 * (column - 1)).Top());
            Command(17 + column - 1).setTop(Picture1(5 * (column - 1)).Top());
        }
    }
    Command(16).setTop(Picture1(20).Top());
    Command(21).setTop(Picture1(20).Top());
    for (int number = 12; number <= 16; ++number) Command(number).setLeft(Picture1(0).Left() - Command(12).Width());
    for (int number = 17; number <= 21; ++number) Command(number).setLeft(Picture1(4).Left() + Command(17).Width());
    for (int number = 2; number <= 6; ++number) Command(number).setHeight(Command(12).Height());
    for (int number = 2; number <= 6; ++number) Command(number).setTop(Picture1(0).Top() - Command(number).Height());
    for (int number = 7; number <= 11; ++number) Command(number).setHeight(Command(12).Height());
    for (int number = 7; number <= 11; ++number) Command(number).setTop(Picture1(20).Top() + Command(number).Height());
}

// The move label and the side buttons right of the board, the outer size, the
// window centred on the screen, and the overlay sized to the board.
void Form1::layOutWindow() {
    const Control& rightOfRow0 = Command(17);
    const Control& belowColumn0 = Command(7);
    Label2().setLeft(rightOfRow0.Left() + rightOfRow0.Width() - kMargin);
    for (int number : {1, 22, 23, 24, 25, 26}) Command(number).setLeft(rightOfRow0.Left() + rightOfRow0.Width() + kMargin);

    setWidth(Command(1).Left() + Command(1).Width() + 350_tw);
    setHeight(belowColumn0.Top() + belowColumn0.Height() + 500_tw);
    // Only QUIT counts here: HELP may hang below a short window's client area.
    const Twips quitBottom = Command(24).Top() + Command(24).Height() + 400_tw;
    if (quitBottom > Height()) setHeight(quitBottom);

    setLeft(platform_.screenWidth() / 2 - Width() / 2);
    setTop(platform_.screenHeight() / 2 - Height() / 2);

    Picture3().setWidth(rightOfRow0.Left() - Picture1(0).Left());
    Picture3().setHeight(belowColumn0.Top() - Picture1(0).Top());
}

}  // namespace quillorn
