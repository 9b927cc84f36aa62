// Enters the decoder's sandbox, then tries one thing that the sandbox forbids, and
// reports "refused" when the attempt fails, on a copy of standard output taken
// before the sandbox silenced the real one.
// Usage: sandbox_probe write-file|read-file|delete-file|open-socket|run-program|start-process|allocate|
//                      set-limit|executable-mapping|make-executable|write-terminal [PATH]
//        sandbox_probe without-filters PROGRAM: runs PROGRAM where no system-call filter can be loaded
#include <fcntl.h>
#include <seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "decoder/Sandbox.h"

namespace {

constexpr std::size_t kPage = 4096;

bool sameFile(int one, int other) {
    struct stat first {}, second {};
    return ::fstat(one, &first) == 0 && ::fstat(other, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

bool attempt(const std::string& action, const char* path, int terminal) {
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
    if (action == "set-limit") {
        // Lowering needs no privilege, so the filter alone can refuse it; as root, raising
        // goes the same way.
        rlimit bound{};
        if (::getrlimit(RLIMIT_CPU, &bound) != 0) return true;  // reading must still work
        bound.rlim_cur -= 1;
        return ::setrlimit(RLIMIT_CPU, &bound) == 0;
    }
    if (action == "executable-mapping")
        return ::mmap(nullptr, kPage, PROT_READ | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) != MAP_FAILED;
    if (action == "make-executable") {
        void* page = ::mmap(nullptr, kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return page != MAP_FAILED && ::mprotect(page, kPage, PROT_READ | PROT_EXEC) == 0;
    }
    if (action == "write-terminal") {
        constexpr char kLeak[] = "leaked\n";
        const bool written = ::write(STDOUT_FILENO, kLeak, sizeof kLeak - 1) > 0 &&
                             ::write(STDERR_FILENO, kLeak, sizeof kLeak - 1) > 0;
        return written && (sameFile(STDOUT_FILENO, terminal) || sameFile(STDERR_FILENO, terminal));
    }
    return true;
}

// A filter that makes every later filter fail to load, as on a kernel without seccomp.
bool refuseFilters() {
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
    if (!filter) return false;
    bool complete = seccomp_rule_add(filter, SCMP_ACT_ERRNO(EINVAL), SCMP_SYS(seccomp), 0) == 0 &&
                    seccomp_rule_add(filter, SCMP_ACT_ERRNO(EINVAL), SCMP_SYS(prctl), 1,
                                     SCMP_A0(SCMP_CMP_EQ, PR_SET_SECCOMP)) == 0;
    complete = complete && seccomp_load(filter) == 0;
    seccomp_release(filter);
    return complete;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::string action = argv[1];
    if (action == "without-filters") {
        if (argc < 3 || !refuseFilters()) return 2;
        ::execv(argv[2], argv + 2);
        return 2;
    }
    const int report = ::dup(STDOUT_FILENO);
    const bool sandboxed = quillorn::decoder::enterSandbox(quillorn::decoder::kDecoderLimits);
    const char* verdict = !sandboxed ? "no sandbox" : attempt(action, argc > 2 ? argv[2] : "", report) ? "done" : "refused";
    ::dprintf(report, "%s\n", verdict);
    return 0;
}
