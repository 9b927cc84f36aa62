// Where the puzzle picture comes from: a draw on a press of RESET, the title
// picture's click, and image files dropped on the window, a tile or the title.
#include "puzzle_window/Form1.h"

namespace quillorn {

void Form1::Command1_MouseDown(MouseButton) { PickBuiltInPicture(); }

void Form1::Picture4_Click() { Command1_Click(); }

void Form1::Form_OLEDragDrop(const DropData& data) { dropPicture(data); }
void Form1::Picture1_OLEDragDrop(int, const DropData& data) { dropPicture(data); }
void Form1::Picture4_OLEDragDrop(const DropData& data) { dropPicture(data); }

// Only the first item is read. Any error up to the end of the rebuild shows the
// one message and goes no further. A picture that no board could show goes the way
// of a too-wide one, so it never stays behind to fail every later rebuild.
void Form1::dropPicture(const DropData& data) {
    try {
        if (data.files.empty()) throw RunTimeError(ErrorKind::PictureLoad, "Nothing to load was dropped.");
        if (!putDroppedPicture(data.files.front())) {
            TooBig();
            return;
        }
        Command1_Click();
    } catch (const RunTimeError&) {
        platform_.MsgBox(
            "Error Loading Image.  If you are trying to drag this image from a web page, try Right-Clicking the "
            "mouse over the image and saving the image to your hard drive first.  You may then drag it onto "
            "Quillorn from there!",
            MessageIcon::Stop, "Sorry!");
    }
}

// False when the picture is too large for any board: too large to decode, or with
// cells beyond the tile-size limit.
bool Form1::putDroppedPicture(const std::string& fileName) {
    try {
        PictureClip1().setPicture(platform_.LoadPicture(fileName));
    } catch (const RunTimeError& error) {
        if (error.kind() != ErrorKind::PictureTooLarge) throw;
        return false;
    }
    return cellsFitTiles();
}

}  // namespace quillorn
