// Times TULK's divisor sum for one value on every path this processor runs,
// and the same loop with the plain integer remainder, in one process, and
// names the path TULK itself chooses. Usage: TULK_paths [x] (2147483647)
#include <chrono>
#include <cstdio>
#include <cstdlib>

#define main tulk_main
#include "TULK.cpp"
#undef main

// the yardstick: one integer remainder for each candidate
long long scalar(int x) {
    long long s = 0;
    for (int c = 1; c < x; c++)
        if (x % c == 0) s += c;
    return s;
}

// the best of three runs of f(x), in seconds; *sum gets its result. The
// empty asm statements keep the compiler from moving the work out from
// between the two clock readings.
template <class F>
double best(F f, int x, long long* sum) {
    double t = 1e9;
    for (int i = 0; i < 3; i++) {
        auto t0 = std::chrono::steady_clock::now();
        asm volatile("" : "+r"(x));
        long long s = f(x);
        asm volatile("" : "+r"(s));
        std::chrono::duration<double> d = std::chrono::steady_clock::now() - t0;
        *sum = s;
        if (d.count() < t) t = d.count();
    }
    return t;
}

int main(int argc, char** argv) {
    int x = argc > 1 ? std::atoi(argv[1]) : 2147483647;
    struct {
        const char* name;
        int w;
        bool runs;
    } paths[] = {{"AVX-512, 16 lanes", 16, false}, {"AVX2, 8 lanes", 8, false}, {"plain", 1, true}};
#if X86_TESTS
    __builtin_cpu_init();
    paths[0].runs = __builtin_cpu_supports("avx512f");
    paths[1].runs = __builtin_cpu_supports("avx2");
#endif
    for (auto& p : paths)
        if (p.runs) {
            std::printf("path TULK chooses: %s\n", p.name);
            break;
        }
    long long want;
    double base = best(scalar, x, &want);
    double n = x > 1 ? x - 1.0 : 1.0;
    std::printf("divisor sum of %d (%.0f candidates), best of 3, in one process\n", x, n);
    std::printf("  %-20s %7.3f s  %6.3f ns per candidate\n", "scalar %", base, base * 1e9 / n);
    for (auto& p : paths) {
        if (!p.runs) {
            std::printf("  %-20s not run: this processor or compiler lacks it\n", p.name);
            continue;
        }
        long long s;
        double t = best([&p](int v) { return sd(v, p.w); }, x, &s);
        std::printf("  %-20s %7.3f s  %6.3f ns per candidate  %5.1fx the scalar loop%s\n", p.name, t, t * 1e9 / n,
                    base / t, s == want ? "" : "  WRONG SUM");
    }
    return 0;
}
