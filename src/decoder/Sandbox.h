#pragma once

#include <cstdint>

namespace quillorn::decoder {

struct SandboxLimits {
    std::uint64_t addressSpaceBytes = 0;
    unsigned cpuSeconds = 0;
    unsigned openFiles = 0;
};

// The decoder's bounds. The address space holds the libraries (about 220 MiB), a
// 16-bit picture of the largest size in the reader's format, its conversion, the
// memory file, and the codec's own buffers (a progressive JPEG keeps all its
// coefficients). The game ends a decoder after 5 s; the CPU bound only backs that up,
// and counts every thread, so it is higher.
constexpr SandboxLimits kDecoderLimits{std::uint64_t{1536} << 20, 10, 16};

// Bounds this process for the rest of its life: resource limits, then a system-call
// filter that allows only computing, memory, threads and the descriptors it
// already holds: no opening files, no sockets, no programs, no new processes.
// Returns false when the kernel takes no filter (the limits still hold).
bool enterSandbox(const SandboxLimits& limits);

}  // namespace quillorn::decoder
