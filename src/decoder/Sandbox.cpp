#include "decoder/Sandbox.h"

#include <fcntl.h>
#include <seccomp.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace quillorn::decoder {
namespace {

// Standard output and error lead nowhere: a compromised decoder cannot write to the
// player's terminal or log.
bool silenceStandardOutput() {
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0) return false;
    const bool silenced =
        ::dup2(nowhere, STDOUT_FILENO) == STDOUT_FILENO && ::dup2(nowhere, STDERR_FILENO) == STDERR_FILENO;
    ::close(nowhere);
    return silenced;
}

void limit(int resource, rlim_t value) {
    const rlimit bound{value, value};
    if (::setrlimit(resource, &bound) != 0) std::abort();  // a decoder without its bounds must not run
}

// Reading and writing the descriptors already open, memory that never becomes
// executable, threads, time, reading its limits, signals to itself, and the socket
// to the game. Everything else fails with EPERM.
constexpr int kAllowed[] = {
    SCMP_SYS(read), SCMP_SYS(readv), SCMP_SYS(pread64), SCMP_SYS(preadv), SCMP_SYS(write), SCMP_SYS(writev),
    SCMP_SYS(lseek), SCMP_SYS(close), SCMP_SYS(fstat), SCMP_SYS(newfstatat), SCMP_SYS(statx), SCMP_SYS(fcntl),
    SCMP_SYS(ftruncate), SCMP_SYS(recvmsg), SCMP_SYS(recvfrom), SCMP_SYS(sendmsg), SCMP_SYS(sendto),
    SCMP_SYS(poll), SCMP_SYS(ppoll), SCMP_SYS(munmap), SCMP_SYS(mremap),
    SCMP_SYS(madvise), SCMP_SYS(brk), SCMP_SYS(futex), SCMP_SYS(set_robust_list), SCMP_SYS(get_robust_list),
    SCMP_SYS(rseq), SCMP_SYS(sched_yield), SCMP_SYS(sched_getaffinity), SCMP_SYS(rt_sigaction),
    SCMP_SYS(rt_sigprocmask), SCMP_SYS(rt_sigreturn), SCMP_SYS(restart_syscall), SCMP_SYS(sigaltstack),
    SCMP_SYS(gettid), SCMP_SYS(getpid),
    SCMP_SYS(getppid), SCMP_SYS(getuid), SCMP_SYS(geteuid), SCMP_SYS(getgid), SCMP_SYS(getegid),
    SCMP_SYS(clock_gettime), SCMP_SYS(clock_getres), SCMP_SYS(clock_nanosleep), SCMP_SYS(nanosleep),
    SCMP_SYS(gettimeofday), SCMP_SYS(getrandom), SCMP_SYS(getrlimit), SCMP_SYS(uname),
    SCMP_SYS(sysinfo), SCMP_SYS(eventfd2), SCMP_SYS(exit), SCMP_SYS(exit_group),
};

bool installFilter() {
    const std::unique_ptr<void, void (*)(scmp_filter_ctx)> filter(seccomp_init(SCMP_ACT_ERRNO(EPERM)), seccomp_release);
    if (!filter) return false;
    // Every thread, also those started before the filter.
    bool complete = seccomp_attr_set(filter.get(), SCMP_FLTATR_CTL_TSYNC, 1) == 0;
    for (const int call : kAllowed) complete &= seccomp_rule_add(filter.get(), SCMP_ACT_ALLOW, call, 0) == 0;
    // Threads, but no new process: clone only with CLONE_THREAD. clone3 hides its
    // flags in memory, so it reports itself missing and the C library falls back to clone.
    complete &= seccomp_rule_add(filter.get(), SCMP_ACT_ALLOW, SCMP_SYS(clone), 1,
                                 SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, CLONE_THREAD)) == 0;
    complete &= seccomp_rule_add(filter.get(), SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0) == 0;
    // Memory, but none that can run: code comes only from the libraries already loaded.
    for (const int call : {SCMP_SYS(mmap), SCMP_SYS(mprotect)})
        complete &=
            seccomp_rule_add(filter.get(), SCMP_ACT_ALLOW, call, 1, SCMP_A2(SCMP_CMP_MASKED_EQ, PROT_EXEC, 0)) == 0;
    // Limits may be read, never set: a new limit's pointer must be null.
    complete &= seccomp_rule_add(filter.get(), SCMP_ACT_ALLOW, SCMP_SYS(prlimit64), 1, SCMP_A2(SCMP_CMP_EQ, 0)) == 0;
    // Signals only to itself: abort() raises one.
    complete &= seccomp_rule_add(filter.get(), SCMP_ACT_ALLOW, SCMP_SYS(tgkill), 1,
                                 SCMP_A0(SCMP_CMP_EQ, static_cast<scmp_datum_t>(::getpid()))) == 0;
    complete &= seccomp_rule_add(filter.get(), SCMP_ACT_ALLOW, SCMP_SYS(kill), 1,
                                 SCMP_A0(SCMP_CMP_EQ, static_cast<scmp_datum_t>(::getpid()))) == 0;
    return complete && seccomp_load(filter.get()) == 0;
}

}  // namespace

bool enterSandbox(const SandboxLimits& limits) {
    if (!silenceStandardOutput()) return false;
    limit(RLIMIT_AS, limits.addressSpaceBytes);
    limit(RLIMIT_CPU, limits.cpuSeconds);
    limit(RLIMIT_NOFILE, limits.openFiles);
    limit(RLIMIT_FSIZE, 0);
    limit(RLIMIT_NPROC, 0);
    limit(RLIMIT_CORE, 0);
    return installFilter();
}

}  // namespace quillorn::decoder
