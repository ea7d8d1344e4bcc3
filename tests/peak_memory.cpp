// peak_memory FILE PROGRAM [ARGUMENT ...]: runs PROGRAM, writes its peak
// resident memory in KiB to FILE, and exits with its status, 128 + N for
// signal N. The runner starts programs through it because a child's peak
// counts what its parent had in memory when it forked, and this launcher
// holds little; exits with 125 where PROGRAM cannot be run or FILE written.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: peak_memory FILE PROGRAM [ARGUMENT ...]\n");
        return 125;
    }
    pid_t pid = fork();
    if (pid < 0) return 125;
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0)
        if (errno != EINTR) return 125;
    std::FILE* f = std::fopen(argv[1], "w");
    if (!f || std::fprintf(f, "%ld\n", usage.ru_maxrss) < 0 || std::fclose(f) != 0) return 125;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
