/*
 * Sends and receives one fixed-size message over a socket, with an open descriptor optionally
 * carried beside it as SCM_RIGHTS control data. sendMessage attaches the descriptor only when it
 * is not -1. receiveMessage keeps the first descriptor it finds and closes any others. It reports
 * success only when exactly the expected bytes arrived and neither the data nor the control part
 * was cut short.
 */
#include "decoder/DescriptorChannel.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace quillorn::decoder {
namespace {

// Control room for up to four descriptors, so a sender that passes a few too many still has them
// received, and closed below.
constexpr int kMostDescriptors = 4;  // room to receive, and close, a few too many

}  // namespace

bool sendMessage(int socket, const void* bytes, std::size_t size, int descriptor) {
    iovec data{const_cast<void*>(bytes), size};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    if (descriptor >= 0) {
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(header), &descriptor, sizeof descriptor);
    }
    return ::sendmsg(socket, &message, MSG_NOSIGNAL) == static_cast<ssize_t>(size);
}

bool receiveMessage(int socket, void* bytes, std::size_t size, int& descriptor) {
    descriptor = -1;
    iovec data{bytes, size};
    alignas(cmsghdr) char control[CMSG_SPACE(kMostDescriptors * sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    // MSG_DONTWAIT: callers poll or get a readable event first, so an empty socket returns -1 at
    // once instead of blocking.
    const ssize_t received = ::recvmsg(socket, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    // Descriptors are collected even when the message has the wrong size, so every one received
    // can be closed rather than left open.
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); received >= 0 && header; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS) continue;
        // Example: a header carrying two descriptors has cmsg_len CMSG_LEN(8), which gives a count
        // of 2.
        const std::size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t index = 0; index < count; ++index) {
            int passed = -1;
            std::memcpy(&passed, CMSG_DATA(header) + index * sizeof(int), sizeof passed);
            if (descriptor < 0)
                descriptor = passed;
            else
                ::close(passed);
        }
    }
    // On a seqpacket socket a longer message sets MSG_TRUNC and a shorter one leaves received
    // below size, so either is refused.
    if (received == static_cast<ssize_t>(size) && !(message.msg_flags & (MSG_TRUNC | MSG_CTRUNC))) return true;
    if (descriptor >= 0) ::close(descriptor);
    descriptor = -1;
    return false;
}

}  // namespace quillorn::decoder
