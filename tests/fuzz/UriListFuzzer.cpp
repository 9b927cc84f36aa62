// Coverage-guided fuzzing of the reader of a drop's text/uri-list. The input is read
// twice: as a list, where every name must be empty or an absolute path without a NUL,
// one per entry at most; and as the bytes of a file name, which written as a file URL
// with every byte escaped (in upper or lower case digits) must come back whole.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "qt/UriList.h"

namespace {

// The one call into the code under test.
std::vector<std::string> namesOf(std::string_view uriList) { return quillorn::namesFromUriList(uriList); }

[[noreturn]] void broken(const char* rule) {
    std::fprintf(stderr, "broken rule: %s\n", rule);
    std::abort();
}

std::string escaped(std::string_view path, const char* digits) {
    std::string uri = "file://";
    for (const char byte : path) {
        const auto value = static_cast<unsigned char>(byte);
        if (byte == '/' || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')) {
            uri.push_back(byte);
        } else {
            uri.push_back('%');
            uri.push_back(digits[value >> 4]);
            uri.push_back(digits[value & 15]);
        }
    }
    return uri;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const std::vector<std::string> names = namesOf(input);
    std::size_t lines = 1;
    for (const char byte : input) lines += byte == '\n';
    if (names.size() > lines) broken("more names than lines");
    for (const std::string& name : names)
        if (!name.empty() && (name.front() != '/' || name.find('\0') != std::string::npos))
            broken("a name that is not an absolute path without NUL");

    if (input.find('\0') != std::string_view::npos) return 0;  // no file name holds a NUL
    const std::string path = "/" + std::string(input);
    for (const char* digits : {"0123456789ABCDEF", "0123456789abcdef"}) {
        const std::vector<std::string> back = namesOf("# a comment first\r\n" + escaped(path, digits) + "\r\n");
        if (back.size() != 1 || back.front() != path) broken("an escaped file name did not come back whole");
    }
    return 0;
}
