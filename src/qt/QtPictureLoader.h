#pragma once

#include <memory>
#include <string>

#include "forms/Picture.h"

class QWidget;

namespace quillorn {

class PictureDecoder;

// Reads a picture from a regular local file, given by its full path, in any format
// Qt's image readers know: the one its content shows, or where the content has no
// signature, the one its name ends with. The file is opened here, only for reading,
// and decoded in a separate bounded process (the decoder installed beside the
// program) while the program shows the busy cursor and takes no input.
// A picture too large to decode raises a PictureTooLarge error; anything else that
// yields no picture (a relative path or URL, a directory, a FIFO, a device, a
// missing, unreadable, damaged or incomplete file, a picture under 5 by 5 pixels,
// a decoder that runs out of time or memory) raises a PictureLoad error.
PicturePtr loadPictureFile(const std::string& fileName, PictureDecoder& decoder);

// The decoder installed beside the program, with the game's bounds.
std::unique_ptr<PictureDecoder> decoderBesideProgram();

// Starts the first decoder once the window has painted, so a drop finds one waiting
// and start-up does not wait for it.
void prepareDecoderAfterFirstPaint(QWidget& window, PictureDecoder& decoder);

}  // namespace quillorn
