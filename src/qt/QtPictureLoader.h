#pragma once

#include <string>

#include "forms/Picture.h"

namespace quillorn {

// Reads a picture from a regular local file in any format Qt's image readers know.
// Anything else (a directory, a FIFO, a device, a URL, a missing, unreadable or
// corrupt file, a picture too large to decode) raises a PictureLoad error.
// The file is only read.
PicturePtr loadPictureFile(const std::string& fileName);

}  // namespace quillorn
