// Times TULK's divisor sum on every path this processor runs, and the same
// loop with the plain integer remainder, in one process, on the largest
// Integer and on a mid-size value; the counter per_candidate is the time of
// one sum over its x - 1 candidates. A path the processor or the build
// lacks is left out with a message. Takes Google Benchmark's options.
#include <benchmark/benchmark.h>

#include <cstdio>

#define main tulk_main
#include "TULK.cpp"
#undef main

namespace {

// the yardstick: one integer remainder for each candidate
long long scalar(int x) {
    long long s = 0;
    for (int c = 1; c < x; c++)
        if (x % c == 0) s += c;
    return s;
}

// a path of TULK.cpp's, or with yardstick set the scalar loop
void sum(benchmark::State& state, Path path, bool yardstick) {
    const int x = (int)state.range(0);
    for (auto _ : state) benchmark::DoNotOptimize(yardstick ? scalar(x) : sd(x, path));
    // candidates per second, inverted: the time of one candidate
    state.counters["per_candidate"] = benchmark::Counter((x - 1.0) * (double)state.iterations(),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

int main(int argc, char** argv) {
    struct {
        const char* name;
        Path path;
        bool runs;
    } paths[] = {
        {"scalar %", plain_path, true}, {"plain", plain_path, true},  {"AVX2", avx2_path, false},
        {"AVX-512", avx512_path, false}, {"NEON", neon_path, false},
    };
#if X86_TESTS
    __builtin_cpu_init();
    paths[2].runs = __builtin_cpu_supports("avx2");
    paths[3].runs = __builtin_cpu_supports("avx512f");
#elif NEON_TEST
    paths[4].runs = true;
#endif
    for (int i : {3, 2, 4, 1})  // the widest first
        if (paths[i].runs) {
            std::printf("TULK chooses: %s\n", paths[i].name);
            break;
        }
    for (auto& p : paths) {
        if (!p.runs) {
            std::printf("%s: left out, this processor or this build lacks it\n", p.name);
            continue;
        }
        benchmark::RegisterBenchmark(p.name, sum, p.path, &p == &paths[0])
            ->Arg(2147483647)
            ->Arg(33550336)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(3)
            ->DisplayAggregatesOnly(true);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
