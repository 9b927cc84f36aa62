/*
 * Splits a text/uri-list into lines, trims each, and skips blank lines and those starting with
 * '#'. Every other line goes through localPath, which accepts a "file:" scheme in any case and an
 * empty or "localhost" authority, and then through decodePath, which percent-decodes the path. An
 * entry that fails becomes an empty string in its place, so each name keeps its position in the
 * list.
 */
#include "qt/UriList.h"

#include <optional>

namespace quillorn {
namespace {

int hexValue(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    return -1;
}

// The prefix must be given in lower case: OR-ing 0x20 folds an upper-case ASCII letter onto its
// lower case, so 'F' (0x46) matches 'f' (0x66).
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t index = 0; index < prefix.size(); ++index)
        if ((text[index] | 0x20) != prefix[index]) return false;
    return true;
}

// The bytes of an absolute path; none for a NUL byte, a broken escape, or a query
// or fragment, which no file name has.
std::optional<std::string> decodePath(std::string_view encoded) {
    if (encoded.empty() || encoded.front() != '/') return std::nullopt;
    std::string path;
    for (std::size_t index = 0; index < encoded.size(); ++index) {
        const char byte = encoded[index];
        // A NUL, raw or escaped, would end the name early: it would name another file.
        if (byte == '?' || byte == '#' || byte == '\0') return std::nullopt;
        if (byte != '%') {
            path.push_back(byte);
            continue;
        }
        // An escape needs two more characters: "/a%4" has size 4 and '%' at index 2, and 4 >= 4
        // rejects it.
        if (index + 2 >= encoded.size()) return std::nullopt;
        const int high = hexValue(encoded[index + 1]);
        const int low = hexValue(encoded[index + 2]);
        // "%00" is refused here because it would decode to NUL.
        if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
        // "%41" gives 4 * 16 + 1 = 65, the byte 'A'.
        path.push_back(static_cast<char>(high * 16 + low));
        index += 2;
    }
    return path;
}

std::optional<std::string> localPath(std::string_view uri) {
    if (!startsWithNoCase(uri, "file:")) return std::nullopt;
    std::string_view rest = uri.substr(5);
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        if (slash == std::string_view::npos) return std::nullopt;
        const std::string_view host = rest.substr(0, slash);
        if (!host.empty() && !(host.size() == 9 && startsWithNoCase(host, "localhost"))) return std::nullopt;
        rest.remove_prefix(slash);
    }
    return decodePath(rest);
}

std::string_view trimmed(std::string_view line) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!line.empty() && blank(line.front())) line.remove_prefix(1);
    while (!line.empty() && blank(line.back())) line.remove_suffix(1);
    return line;
}

}  // namespace

std::vector<std::string> namesFromUriList(std::string_view uriList) {
    std::vector<std::string> names;
    while (!uriList.empty()) {
        const std::size_t end = uriList.find('\n');
        const std::string_view line = trimmed(uriList.substr(0, end));
        // A last line with no newline takes the whole rest, and the list ends after it.
        uriList = end == std::string_view::npos ? std::string_view() : uriList.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        const std::optional<std::string> path = localPath(line);
        names.push_back(path.value_or(std::string()));
    }
    return names;
}

}  // namespace quillorn
