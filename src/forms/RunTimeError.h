#pragma once

#include <stdexcept>
#include <string>

namespace quillorn {

// The few run-time errors the windows know. They travel as exceptions because an
// error trap is exactly a try/catch: every procedure in between ends at its failing step.
// PictureTooLarge: a readable picture that no board can show, refused before it is decoded.
enum class ErrorKind { Overflow, SubscriptOutOfRange, PictureLoad, PictureTooLarge };

class RunTimeError : public std::runtime_error {
public:
    RunTimeError(ErrorKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    ErrorKind kind() const { return kind_; }

private:
    ErrorKind kind_;
};

}  // namespace quillorn
