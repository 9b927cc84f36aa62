// Enters the decoder's sandbox, then tries one thing that the sandbox forbids, and
// prints "refused" when the attempt fails.
// Usage: sandbox_probe write-file|read-file|delete-file|open-socket|run-program|start-process|allocate [PATH]
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "decoder/Sandbox.h"

namespace {

bool attempt(const std::string& action, const char* path) {
    if (action == "write-file") return ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600) >= 0;
    if (action == "read-file") return ::open(path, O_RDONLY) >= 0;
    if (action == "delete-file") return ::unlink(path) == 0;
    if (action == "open-socket")
        return ::socket(AF_INET, SOCK_STREAM, 0) >= 0 || ::socket(AF_UNIX, SOCK_STREAM, 0) >= 0;
    if (action == "run-program") {
        ::execl("/bin/true", "true", static_cast<char*>(nullptr));
        return false;  // a program that ran would have printed nothing
    }
    if (action == "start-process") {
        const pid_t child = ::fork();
        if (child == 0) ::_exit(0);
        return child > 0;
    }
    if (action == "allocate") {
        constexpr std::size_t kBytes = std::size_t{2} << 30;
        auto* memory = static_cast<char*>(std::malloc(kBytes));
        if (memory) std::memset(memory, 1, kBytes);
        return memory != nullptr;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    quillorn::decoder::enterSandbox(quillorn::decoder::kDecoderLimits);
    std::puts(attempt(argv[1], argc > 2 ? argv[2] : "") ? "done" : "refused");
    return 0;
}
