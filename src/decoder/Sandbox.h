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
// coefficients). The game ends a decoder after 5 s of its CPU time once it is ready;
// this bound only backs that up, counts its start and every thread, so it is higher.
constexpr SandboxLimits kDecoderLimits{std::uint64_t{1536} << 20, 10, 16};

// Bounds this process for the rest of its life: standard output and error to
// /dev/null, resource limits, then a system-call filter that allows only computing,
// memory that cannot run, threads and the descriptors it already holds: no opening
// files, no sockets, no programs, no new processes, no raised limits.
// Returns false when any step but the limits fails (those abort): the caller must
// then read nothing untrusted.
bool enterSandbox(const SandboxLimits& limits);

}  // namespace quillorn::decoder
