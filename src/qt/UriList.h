#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillorn {

// The names a drop carries, from its text/uri-list: every local file URL (file: with
// no host or "localhost") becomes its absolute path, byte for byte as percent-decoded,
// whatever the bytes; every other entry becomes an empty name, which names no file.
// Comment lines are skipped.
std::vector<std::string> namesFromUriList(std::string_view uriList);

}  // namespace quillorn
