#pragma once

#include <string_view>

namespace quillorn::decoder {

// Whether a picture file holds all that its own structure announces. Some of Qt's
// readers fill a cut-off picture's missing part with grey and say nothing: a PNG
// without its end chunk, a GIF whose first image stops short, a WebP or BMP shorter
// than its header says. Other formats pass; their readers report what is missing.
bool fileIsComplete(std::string_view format, int file);

}  // namespace quillorn::decoder
