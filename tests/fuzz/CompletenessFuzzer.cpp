// Coverage-guided fuzzing of the structure check that runs on a dropped file's bytes:
// the input is the file, checked as each format the decoder reads. Besides the
// sanitizers' findings it checks two rules: the check reads at given offsets and
// leaves the file's position where it was, and appending bytes never makes a complete
// file incomplete (the structure announces no more than it did).
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "decoder/FileCompleteness.h"

namespace {

// Qt's names for the formats its image plugins read.
constexpr std::string_view kFormats[] = {"bmp", "cur", "gif",  "icns", "ico", "jpeg", "mng", "pbm", "pgm",
                                         "png", "ppm", "tga", "tiff", "wbmp", "webp", "xbm", "xpm"};
constexpr std::uint8_t kTail[64] = {};

// The one call into the code under test.
bool complete(std::string_view format, int file) { return quillorn::decoder::fileIsComplete(format, file); }

[[noreturn]] void broken(const char* rule, std::string_view format) {
    std::fprintf(stderr, "broken rule for %.*s: %s\n", static_cast<int>(format.size()), format.data(), rule);
    std::abort();
}

bool writeAll(int file, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(file, data, size);
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const int file = ::memfd_create("dropped", 0);
    if (file < 0 || ::ftruncate(file, 0) != 0 || ::lseek(file, 0, SEEK_SET) != 0 || !writeAll(file, data, size))
        std::abort();
    // The decoder's reader starts from wherever the file stands after the check.
    constexpr off_t kPosition = 3;
    std::array<bool, std::size(kFormats)> completeBefore{};
    for (std::size_t index = 0; index < std::size(kFormats); ++index) {
        ::lseek(file, kPosition, SEEK_SET);
        completeBefore[index] = complete(kFormats[index], file);
        if (::lseek(file, 0, SEEK_CUR) != kPosition) broken("the check moved the file's position", kFormats[index]);
    }
    if (::lseek(file, 0, SEEK_END) < 0 || !writeAll(file, kTail, sizeof kTail)) std::abort();
    for (std::size_t index = 0; index < std::size(kFormats); ++index)
        if (completeBefore[index] && !complete(kFormats[index], file))
            broken("bytes appended to a complete file made it incomplete", kFormats[index]);
    return 0;
}
