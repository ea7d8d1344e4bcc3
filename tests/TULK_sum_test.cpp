// TULK's divisor sum, built into this test with TULK's main renamed, on
// every path this processor runs, against the divisors paired up to the
// square root.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#define main tulk_main
#include "TULK.cpp"
#undef main

namespace {

// the divisors of x below x, each divisor d up to the square root paired with x / d
long long paired(int x) {
    if (x < 2) return 0;
    long long s = 1;
    for (long long d = 2; d * d <= x; d++)
        if (x % d == 0) s += d + (d * d == x ? 0 : x / d);
    return s;
}

struct Path {
    const char* name;
    int w;
    const char* feature;  // what the processor needs for it, or null
};

void PrintTo(const Path& p, std::ostream* os) { *os << p.name; }

class Sum : public testing::TestWithParam<Path> {
protected:
    void SetUp() override {
        bool runs = GetParam().feature == nullptr;
#if VECTOR_TESTS
        __builtin_cpu_init();
        if (!runs) runs = GetParam().w == 16 ? __builtin_cpu_supports("avx512f") : __builtin_cpu_supports("avx2");
#endif
        if (!runs) GTEST_SKIP() << "this processor or compiler has no " << GetParam().feature;
    }
    static void check(int x) { ASSERT_EQ(sd(x, GetParam().w), paired(x)) << "x = " << x; }
};

TEST_P(Sum, EveryValueFromMinus5To20000) {
    for (int x = -5; x <= 20000; x++) check(x);
}

// hh, on the widest path there is, accepts exactly the values whose sum is themselves
TEST(TULK, PerfectNumberTest) {
    for (int x = -5; x <= 20000; x++) ASSERT_EQ(hh(x), paired(x) == x ? 1 : 0) << "x = " << x;
    for (int x : {33550336, 33550334, 2095133040, INT_MAX}) ASSERT_EQ(hh(x), x == 33550336 ? 1 : 0) << "x = " << x;
}

// Near the top of the range every candidate of the vector test is near
// 2^31 and the last block of candidates is cut short by x. Each value costs
// about 2^31 candidates, so the run takes the last values that cover every
// length of that last block, on the vector paths four times over.
TEST_P(Sum, LastIntegers) {
    int count = GetParam().w == 1 ? 8 : 64;
    for (int x = INT_MAX; x > INT_MAX - count; x--) check(x);
}

TEST_P(Sum, ChosenLargeValues) {
    const std::vector<int> values = {
        2095133040,          // divisor sum 8794170000, past 32 bits
        1 << 30,             // a power of two: the sum is x - 1
        3 << 29,             // three times a power of two
        46340 * 46340,       // the largest square in range
        46337 * 46339,       // two primes that pair up just below the square root
        46337 * 46337,       // the square of the largest prime below 46341
        33550336,            // perfect
        2048 * 999983,       // 999983 is the first candidate of the AVX-512 test, quotient 2^11
        2049 * 999983,       // here the divisor 999983, quotient 2^11 + 1, falls to the double test
        512 * 4194301,       // 4194301 is the first candidate of the AVX2 test, quotient 2^9
        513 * 4186111,       // here the divisor 4186111, quotient 2^9 + 1, falls to the double test
        2147483646,          // 2 * 3^2 * 7 * 11 * 31 * 151 * 331: many divisors
    };
    for (int x : values) check(x);
}

INSTANTIATE_TEST_SUITE_P(TULK, Sum,
                         testing::Values(Path{"plain", 1, nullptr}, Path{"AVX2", 8, "AVX2"},
                                         Path{"AVX512", 16, "AVX-512"}),
                         [](const testing::TestParamInfo<Path>& info) { return std::string(info.param.name); });

}  // namespace
