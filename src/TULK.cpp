// TULK: copies from TULK.INP to TULK.OUT, in input order and one to a line,
// every value that equals the sum of its divisors below itself: the perfect
// numbers, and 0, whose divisors below itself form the empty sum.
#include <climits>
#include <fstream>
#include <iostream>
#include <new>
#include <string>
#include <vector>

// The vector tests use x86 intrinsics where the compiler has them, each in a
// function of its own target, chosen at run time; the plain path builds
// everywhere. (GCC 12 warns wrongly inside the AVX-512 header.)
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define VECTOR_TESTS 1
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

// The sum of the divisors of x below x, trying every candidate from 1 to
// x - 1 with one exact remainder test each, w candidates at a time: 16 with
// AVX-512, 8 with AVX2, 1 on the plain path. Only a width the processor runs
// may be asked for.
long long sd(int x, int w) {
    long long s = 0;  // the divisors below an Integer can add up to four times INT_MAX
    int lo = x, hi = x;  // the vector test takes the candidates from lo to hi - 1

#if VECTOR_TESTS
    // The vector test needs the quotient q = x / c only roughly: with k the
    // integer nearest to an estimate within 1/2 of q, c divides x exactly
    // when k * c == x. The product is taken in 32 bits, and there it is
    // exact: k < q + 1, so k * c < x + c < 2^32. The estimate is x times a
    // hardware reciprocal of c, in single precision. Rounding x, c and the
    // product costs a relative error of 2^-24 each, and the reciprocal is off
    // by less than 2^-14 (AVX-512 rcp14) or 1.5 * 2^-12 (AVX rcp): the
    // estimate is within q * 6.13e-5 or q * 3.67e-4 of q, so within 0.126 or
    // 0.188 while q <= 2^11 or 2^9, well inside 1/2. The vector test
    // therefore takes the candidates c >= x / 2^11 (or x / 2^9), all but one
    // in 2048 (or 512); the smaller ones, whose quotients are larger, go to
    // the double test below.
    auto avx512 = [x](int lo, int hi) __attribute__((target("avx512f"))) {
        long long s = 0;
        const __m512 xf = _mm512_set1_ps((float)x);
        const __m512i xv = _mm512_set1_epi32(x), step = _mm512_set1_epi32(16);
        __m512i c = _mm512_add_epi32(_mm512_set1_epi32(lo),
                                     _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
        for (int c0 = lo; c0 < hi; c0 += 16) {
            __m512i k = _mm512_cvtps_epi32(_mm512_mul_ps(xf, _mm512_rcp14_ps(_mm512_cvtepi32_ps(c))));
            // a divisor is rare: the lanes that hit are added one by one
            for (unsigned m = _mm512_cmpeq_epi32_mask(_mm512_mullo_epi32(k, c), xv); m; m &= m - 1)
                s += c0 + __builtin_ctz(m);
            c = _mm512_add_epi32(c, step);
        }
        return s;
    };
    auto avx2 = [x](int lo, int hi) __attribute__((target("avx2"))) {
        long long s = 0;
        const __m256 xf = _mm256_set1_ps((float)x);
        const __m256i xv = _mm256_set1_epi32(x), step = _mm256_set1_epi32(8);
        __m256i c = _mm256_add_epi32(_mm256_set1_epi32(lo), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        for (int c0 = lo; c0 < hi; c0 += 8) {
            __m256i k = _mm256_cvtps_epi32(_mm256_mul_ps(xf, _mm256_rcp_ps(_mm256_cvtepi32_ps(c))));
            __m256i hit = _mm256_cmpeq_epi32(_mm256_mullo_epi32(k, c), xv);
            for (unsigned m = _mm256_movemask_ps(_mm256_castsi256_ps(hit)); m; m &= m - 1)
                s += c0 + __builtin_ctz(m);
            c = _mm256_add_epi32(c, step);
        }
        return s;
    };
    if (w > 1 && x > 1) {
        int bits = w == 16 ? 11 : 9;
        lo = (int)(((unsigned)x + (1u << bits) - 1) >> bits);  // x / 2^bits, rounded up
        hi = lo + (x - lo) / w * w;
        s = w == 16 ? avx512(lo, hi) : avx2(lo, hi);
    }
#endif

    // The double test divides in double precision, which unlike the integer
    // remainder vectorises. It is exact: for 1 <= c < x < 2^31 both operands
    // are exact doubles; a quotient x / c that is not whole lies at least 1/c
    // from every whole number, while rounding moves it by at most
    // (x / c) * 2^-53 < 1/c, so the rounded quotient is whole exactly when c
    // divides x.
    double d = x;
    auto test = [&](int from, int to) {
        for (int c = from; c < to; c++) {
            double q = d / c;
            if (q == (int)q) s += c;
        }
    };
    test(1, lo);
    test(hi, x);
    return s;
}

int hh(int x) {
    // the widest test this processor runs, found once; __builtin_cpu_init
    // makes sure the processor has been asked, however early this runs
#if VECTOR_TESTS
    static const int w = (__builtin_cpu_init(), __builtin_cpu_supports("avx512f")) ? 16
                         : __builtin_cpu_supports("avx2")                          ? 8
                                                                                   : 1;
#else
    const int w = 1;
#endif
    int r = 1;
    if (sd(x, w) != x) r = 0;
    return r;
}

int main() {
    std::ifstream fi("TULK.INP");
    std::ofstream fo("TULK.OUT");
    auto fail = [](const char* file, const std::string& what) {
        std::cerr << "TULK: " << file << ": " << what << '\n';
        return 1;
    };
    if (!fi) return fail("TULK.INP", "cannot be opened");
    if (!fo) return fail("TULK.OUT", "cannot be created");

    // Reads one needed number into v; returns what is wrong with it, or null.
    // A failed extraction leaves 0 or a clamped bound in v, never a value read.
    auto get = [&fi](int& v) -> const char* {
        if ((fi >> std::ws).eof() && !fi.bad()) return "is missing";
        if (fi >> v) return nullptr;
        if (fi.bad()) return "cannot be read";
        return v == INT_MAX || v == INT_MIN ? "is outside the 32-bit range" : "is not an integer";
    };

    int n;
    if (const char* e = get(n)) return fail("TULK.INP", std::string("the count ") + e);

    // The list grows as values are read: a count is no promise that they exist.
    std::vector<int> a;
    try {
        for (int i = 0; i < n; i++) {
            int x;
            if (const char* e = get(x))
                return fail("TULK.INP", "value " + std::to_string(i + 1) + " of " + std::to_string(n) + " " + e);
            a.push_back(x);
        }
    } catch (const std::bad_alloc&) {
        return fail("TULK.INP", "too many values to hold in memory");
    }

    for (int x : a)
        if (hh(x)) {
            fo << x << std::endl;
            if (!fo) return fail("TULK.OUT", "cannot be written");
        }
    fi.close();
    fo.close();
    if (!fo) return fail("TULK.OUT", "cannot be written");
    return 0;
}
