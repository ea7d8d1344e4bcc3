// pairs RUNS NAME_A PROGRAM_A NAME_B PROGRAM_B: runs the two programs, with
// no arguments, in the current folder, in turn, A then B, RUNS times after
// one warm-up pair, and prints a Markdown table: the median wall time of
// each, in ms, and the ratio A/B of each pair's two runs, its median, least
// and most. On a machine whose speed drifts, the ratio of two runs side by
// side holds still where their times do not. Exits with 1 where a run
// cannot be started or does not exit with 0.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// one run of program, its wall time in ms; exits where it fails
double run(const char* program) {
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid < 0) {
        std::perror("pairs: fork");
        std::exit(1);
    }
    if (pid == 0) {
        execl(program, program, (char*)nullptr);
        std::perror(program);
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "pairs: %s did not exit with 0\n", program);
        std::exit(1);
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: pairs RUNS NAME_A PROGRAM_A NAME_B PROGRAM_B\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<double> a, b, ratio;
    run(argv[3]);
    run(argv[5]);
    for (int i = 0; i < runs; i++) {
        a.push_back(run(argv[3]));
        b.push_back(run(argv[5]));
        ratio.push_back(a.back() / b.back());
    }
    std::printf("| %s [ms] | %s [ms] | %s / %s, pair by pair: median | least | most |\n", argv[2], argv[4], argv[2],
                argv[4]);
    std::printf("|---:|---:|---:|---:|---:|\n");
    std::printf("| %.1f | %.1f | %.3f | %.3f | %.3f |\n", median(a), median(b), median(ratio),
                *std::min_element(ratio.begin(), ratio.end()), *std::max_element(ratio.begin(), ratio.end()));
    std::printf("\n(%d pairs after one warm-up pair)\n", runs);
    return 0;
}
