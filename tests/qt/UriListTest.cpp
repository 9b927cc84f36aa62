// A drop's names: local file URLs become their exact path bytes; anything else
// becomes an empty name, so that no URL or relative text is ever looked up.
#include <gtest/gtest.h>

#include "qt/UriList.h"

namespace quillorn {
namespace {

using namespace std::string_view_literals;

TEST(UriListTest, OnlyLocalFileUrlsBecomePaths) {
    struct Case {
        std::string_view uriList;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"file:///home/ann/cat.png\r\n", {"/home/ann/cat.png"}},
        {"file://localhost/home/ann/cat.png", {"/home/ann/cat.png"}},
        {"FILE://LocalHost/a.png", {"/a.png"}},
        {"file:/home/ann/cat.png", {"/home/ann/cat.png"}},
        {"file:///tmp/a%20b%25.png", {"/tmp/a b%.png"}},
        {"file:///tmp/caf%C3%A9.png", {"/tmp/caf\xc3\xa9.png"}},
        {"file:///tmp/%FF%fe.png", {"/tmp/\xff\xfe.png"}},  // not UTF-8: the bytes as they are
        {"# a comment\r\nfile:///a.png\r\nfile:///b.png\r\n", {"/a.png", "/b.png"}},
        {"https://example.org/picture.png", {""}},
        {"http://localhost/a.png", {""}},
        {"file://example.org/a.png", {""}},
        {"file://localhost.evil/a.png", {""}},
        {"picture.png", {""}},
        {"/tmp/picture.png", {""}},  // a path, not a URL
        {"file:picture.png", {""}},
        {"file:///tmp/a%00.png", {""}},  // a NUL would cut the name short
        {"file:///tmp/a\0.png"sv, {""}},
        {"file:///tmp/a%2.png", {""}},
        {"file:///tmp/a%", {""}},
        {"file:///tmp/a.png?x=1", {""}},
        {"file:///tmp/a.png#top", {""}},
        {"https://example.org/a.png\r\nfile:///b.png", {"", "/b.png"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uriList);
        EXPECT_EQ(namesFromUriList(c.uriList), c.names);
    }
}

}  // namespace
}  // namespace quillorn
