#pragma once

#include <cstddef>

namespace quillorn::decoder {

// One message over a SOCK_SEQPACKET socket, with at most one open descriptor beside it.

// Sends the bytes, and the descriptor unless it is -1. Never raises SIGPIPE.
bool sendMessage(int socket, const void* bytes, std::size_t size, int descriptor);

// Receives one message of exactly `size` bytes without waiting for it. `descriptor`
// gets the one passed beside it (close-on-exec), or -1; any others are closed at once.
// False, with no descriptor, for a message of another size or one cut short.
bool receiveMessage(int socket, void* bytes, std::size_t size, int& descriptor);

}  // namespace quillorn::decoder
