// deny_calls CALLS PROGRAM [ARGUMENT ...]: starts PROGRAM under a seccomp
// filter that makes the named system calls fail with EPERM, as a judge's
// sandbox does. CALLS is a comma-separated list of:
//   open_rdwr  opens for reading and writing (open and openat with O_RDWR),
//              as /dev/null is opened to take a closed standard descriptor
//   pipe       pipe and pipe2
//   fcntl      fcntl
//   fstat      fstat and the calls of its family (newfstatat, statx, and
//              fstat64 and fstatat64 where the processor has them), with
//              which the dynamic loader reads the libraries it maps: only
//              a program linked statically starts
// Every other call, and every other open, is let through. Exits with 125
// where the filter cannot be made or installed, and 127 where PROGRAM
// cannot be started.
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#if defined(__x86_64__)
#define NATIVE_ARCH AUDIT_ARCH_X86_64
#elif defined(__aarch64__)
#define NATIVE_ARCH AUDIT_ARCH_AARCH64
#endif

int main(int argc, char** argv) {
#if defined(NATIVE_ARCH)
    if (argc < 3) {
        std::fprintf(stderr, "usage: deny_calls CALLS PROGRAM [ARGUMENT ...]\n");
        return 125;
    }
    // the low half of a call's argument, wherever the processor keeps it
    auto argument = [](int i) {
        std::size_t at = offsetof(seccomp_data, args) + 8 * i;
        return (std::uint32_t)(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? at : at + 4);
    };
    const std::uint32_t deny = SECCOMP_RET_ERRNO | EPERM, allow = SECCOMP_RET_ALLOW;
    std::vector<sock_filter> filter = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, NATIVE_ARCH, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, allow),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    auto deny_call = [&](int nr) {
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, (std::uint32_t)nr, 0, 1));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, deny));
    };
    // the call nr where its argument flags asks for reading and writing;
    // the five lines after the first are skipped for any other call
    auto deny_rdwr = [&](int nr, int flags) {
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, (std::uint32_t)nr, 0, 5));
        filter.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, argument(flags)));
        filter.push_back(BPF_STMT(BPF_ALU | BPF_AND | BPF_K, O_ACCMODE));
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, O_RDWR, 0, 1));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, deny));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, allow));
    };
    std::istringstream calls(argv[1]);
    bool rdwr = false;
    for (std::string call; std::getline(calls, call, ',');) {
        if (call == "open_rdwr") {
            rdwr = true;
        } else if (call == "pipe") {
#if defined(SYS_pipe)
            deny_call(SYS_pipe);
#endif
            deny_call(SYS_pipe2);
        } else if (call == "fcntl") {
            deny_call(SYS_fcntl);
        } else if (call == "fstat") {
            for (int nr : {SYS_fstat, SYS_newfstatat, SYS_statx})
                deny_call(nr);
#if defined(SYS_fstat64)
            deny_call(SYS_fstat64);
#endif
#if defined(SYS_fstatat64)
            deny_call(SYS_fstatat64);
#endif
        } else {
            std::fprintf(stderr, "deny_calls: no such call to deny: %s\n", call.c_str());
            return 125;
        }
    }
    if (rdwr) {
#if defined(SYS_open)
        deny_rdwr(SYS_open, 1);
#endif
        deny_rdwr(SYS_openat, 2);
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, allow));

    sock_fprog program{(unsigned short)filter.size(), filter.data()};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
        std::perror("deny_calls: the filter cannot be installed");
        return 125;
    }
    execvp(argv[2], argv + 2);
    std::perror("deny_calls: the program cannot be started");
    return 127;
#else
    (void)argc;
    (void)argv;
    std::fprintf(stderr, "deny_calls: no filter for this processor\n");
    return 125;
#endif
}
