// TULK's divisor sum, built into this test with TULK's main renamed, on
// every path this processor runs, against the divisors paired up to the
// square root; and the premise of each vector path, its reciprocal's error.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#define main tulk_main
#include "TULK.cpp"
#undef main

namespace {

// Where a candidate costs many times what it costs natively, the largest
// values are tried sparingly: under an emulator of another processor
// (qemu-user), some 50 times, where a value near the top of the range takes
// minutes and the vector path alone tries one, the last Integer; and on the
// plain path of 32-bit x86 without SSE2, which divides on the x87 unit, some
// 6 times, where it tries the last two Integers.
#ifdef EMULATED
constexpr bool emulated = true;
#else
constexpr bool emulated = false;
#endif
#if defined(__i386__) && !defined(__SSE2_MATH__)
constexpr bool x87 = true;
#else
constexpr bool x87 = false;
#endif

// the divisors of x below x, each divisor d up to the square root paired with x / d
long long paired(int x) {
    if (x < 2) return 0;
    long long s = 1;
    for (long long d = 2; d * d <= x; d++)
        if (x % d == 0) s += d + (d * d == x ? 0 : x / d);
    return s;
}

// A path of TULK.cpp's, with what the test needs to know of it; its lanes
// and threshold are TULK.cpp's own (lanes, bits).
struct Tried {
    const char* name;
    Path path;
    const char* feature;  // what the processor needs for it, or null
    double e;  // the bound on its reciprocal's relative error that TULK.cpp rests on; 0 for none
};

void PrintTo(const Tried& p, std::ostream* os) { *os << p.name; }

class Sum : public testing::TestWithParam<Tried> {
protected:
    void SetUp() override {
        bool runs = GetParam().feature == nullptr;
#if X86_TESTS
        __builtin_cpu_init();
        if (GetParam().path == avx512_path) runs = __builtin_cpu_supports("avx512f");
        if (GetParam().path == avx2_path) runs = __builtin_cpu_supports("avx2");
#elif NEON_TEST
        if (GetParam().path == neon_path) runs = true;
#endif
        if (!runs) GTEST_SKIP() << "this processor or this build has no " << GetParam().feature;
    }
    static void check(int x) { ASSERT_EQ(sd(x, GetParam().path), paired(x)) << "x = " << x; }
};

TEST_P(Sum, EveryValueFromMinus5To20000) {
    for (int x = -5; x <= 20000; x++) check(x);
}

// Past 20000 a vector test run with a threshold above its own goes wrong
// (AVX2 with AVX-512's 11 first at 30957), where its estimate is more than
// 1/2 off for the small candidates that the threshold gives it. Under an
// emulator the sweep is shorter.
TEST_P(Sum, EveryValueFrom20001) {
    const int last = emulated ? 32000 : 40000;
    for (int x = 20001; x <= last; x++) check(x);
}

// hh, on the widest path there is, accepts exactly the values whose sum is themselves
TEST(TULK, PerfectNumberTest) {
    for (int x = -5; x <= 20000; x++) ASSERT_EQ(hh(x), paired(x) == x ? 1 : 0) << "x = " << x;
    for (int x : {33550336, 33550334}) ASSERT_EQ(hh(x), x == 33550336 ? 1 : 0) << "x = " << x;
    if (emulated) return;  // the suite's rows try these two through the program
    for (int x : {2095133040, INT_MAX}) ASSERT_EQ(hh(x), 0) << "x = " << x;
}

// Near the top of the range every candidate of the vector test is near
// 2^31 and the last block of candidates is cut short by x. Each value costs
// about 2^31 candidates, so the run takes the last values that cover every
// length of that last block, on the vector paths at least twice over (a step
// takes two vectors, up to 32 candidates).
TEST_P(Sum, LastIntegers) {
    const bool plain = GetParam().path == plain_path;
    if (emulated && plain) GTEST_SKIP() << "under emulation the vector path alone tries a value near 2^31";
    int count = emulated ? 1 : !plain ? 64 : x87 ? 2 : 8;
    for (int x = INT_MAX; x > INT_MAX - count; x--) check(x);
}

// A divisor whose quotient is 2^b is the first candidate of the vector test
// with that b; with the quotient 2^b + 1 it falls to the double test.
TEST_P(Sum, DivisorsAtEachThreshold) {
    for (int b : {bits[avx2_path], bits[avx512_path], bits[neon_path]})
        for (int p : {101, 4099}) {
            check((1 << b) * p);
            check(((1 << b) + 1) * p);
        }
}

TEST_P(Sum, ChosenLargeValues) {
    if (emulated) GTEST_SKIP() << "under emulation the vector path alone tries a value near 2^31, in LastIntegers";
    if (x87 && GetParam().path == plain_path) GTEST_SKIP() << "on the x87 unit the plain path tries the last two Integers alone";
    const std::vector<int> values = {
        2095133040,          // divisor sum 8794170000, past 32 bits
        1 << 30,             // a power of two: the sum is x - 1
        3 << 29,             // three times a power of two
        46340 * 46340,       // the largest square in range
        46337 * 46339,       // 46337, a prime just below the square root, times 149 * 311
        46327 * 46351,       // two primes, one on each side of the square root
        46337 * 46337,       // the square of the largest prime below 46341
        33550336,            // perfect
        // The first candidate of each vector test, whose quotient is
        // 2^bits, and a divisor whose quotient is 2^bits + 1, which falls
        // to the double test; each times a prime that keeps it in range.
        (1 << bits[avx512_path]) * 999983,
        ((1 << bits[avx512_path]) + 1) * 999983,
        (1 << bits[avx2_path]) * 4194301,
        ((1 << bits[avx2_path]) + 1) * 4186111,
        (1 << bits[neon_path]) * 131071,
        ((1 << bits[neon_path]) + 1) * 131063,
        2147483646,          // 2 * 3^2 * 7 * 11 * 31 * 151 * 331: many divisors
    };
    for (int x : values) check(x);
}

#if X86_TESTS || NEON_TEST
// The reciprocal that each vector test takes, of one vector of floats.
#if X86_TESTS
__attribute__((target("avx512f"))) void rcp14(const float* c, float* r) {
    _mm512_storeu_ps(r, _mm512_rcp14_ps(_mm512_loadu_ps(c)));
}
__attribute__((target("avx"))) void rcp(const float* c, float* r) {
    _mm256_storeu_ps(r, _mm256_rcp_ps(_mm256_loadu_ps(c)));
}
#else
void rcp(const float* c, float* r) {
    float32x4_t f = vld1q_f32(c), e = vrecpeq_f32(f);
    vst1q_f32(r, vmulq_f32(e, vrecpsq_f32(f, e)));
}
#endif

// The premise of each bound: the reciprocal's relative error, which the
// processor's tables decide and which depends on the mantissa alone, is
// below e on every float from 1 to 2.
TEST_P(Sum, ReciprocalErrorWithinItsBound) {
    if (GetParam().e == 0) GTEST_SKIP() << "the plain path takes no reciprocal";
    const int w = lanes[GetParam().path];
    double worst = 0;
    float c[16] = {}, r[16] = {};
    for (std::uint32_t m = 0; m < 1u << 23; m += w) {
        for (int i = 0; i < w; i++) {
            std::uint32_t bits = 0x3f800000u | (m + i);  // the float 1 + (m + i) * 2^-23
            std::memcpy(&c[i], &bits, 4);
        }
#if X86_TESTS
        (GetParam().path == avx512_path ? rcp14 : rcp)(c, r);
#else
        rcp(c, r);
#endif
        for (int i = 0; i < w; i++) {
            double e = std::fabs((double)r[i] * c[i] - 1);  // exact: a product of two floats
            if (e > worst) worst = e;
        }
    }
    EXPECT_LT(worst, GetParam().e);
    std::printf("%s: the largest relative error is %.4g, 2^%.3f; the bound is 2^%.3f\n", GetParam().name, worst,
                std::log2(worst), std::log2(GetParam().e));
}
#endif

const Tried paths[] = {{"plain", plain_path, nullptr, 0},
                       {"AVX2", avx2_path, "AVX2", 1.5 * 0x1p-12},
                       {"AVX512", avx512_path, "AVX-512", 0x1p-14},
                       {"NEON", neon_path, "NEON", 0x1p-16}};

INSTANTIATE_TEST_SUITE_P(TULK, Sum, testing::ValuesIn(paths),
                         [](const testing::TestParamInfo<Tried>& info) { return std::string(info.param.name); });

// Each threshold follows from its path's bound, as TULK.cpp's table has
// it: rounding x, c and the product adds 3 * 2^-24 to the reciprocal's
// error, and for quotients up to 2^bits the estimate stays within 1/2. On
// every processor, for every path.
TEST(TULK, ThresholdsFollowFromTheBounds) {
    for (const Tried& p : paths)
        if (p.path != plain_path) {
            EXPECT_LT((p.e + 3 * 0x1p-24) * (1 << bits[p.path]), 0.5) << p.name;
        }
}

}  // namespace
