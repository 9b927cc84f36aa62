#pragma once

#include <memory>

namespace quillorn {

// A picture object as the windows see it: opaque, shared by reference among the
// boxes that show it. Only the platform knows its pixels.
class Picture {
public:
    virtual ~Picture() = default;
    virtual int widthPixels() const = 0;
    virtual int heightPixels() const = 0;
};

using PicturePtr = std::shared_ptr<const Picture>;

}  // namespace quillorn
