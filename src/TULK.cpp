// TULK: copies from TULK.INP to TULK.OUT, in input order and one to a line,
// every value that equals the sum of its divisors below itself: the perfect
// numbers, and 0, whose divisors below itself form the empty sum.
#include <climits>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <new>
#include <string>
#include <vector>

// The vector tests use x86 intrinsics where the compiler has them, each in a
// function of its own target, chosen at run time, and NEON on AArch64, which
// every such processor has; the plain path builds everywhere. (GCC 12 warns
// wrongly inside the AVX-512 header.)
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define X86_TESTS 1
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
#include <immintrin.h>
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#elif defined(__aarch64__)
#define NEON_TEST 1
#include <arm_neon.h>
#endif

// The sum of the divisors of x below x, trying every candidate from 1 to
// x - 1 with one exact remainder test each, w candidates to a vector: 16 with
// AVX-512, 8 with AVX2, 4 with NEON, 1 on the plain path. Only a width the
// processor runs may be asked for.
long long sd(int x, int w) {
    long long s = 0;  // the divisors below an Integer can add up to four times INT_MAX
    int lo = x, hi = x;  // the vector test takes the candidates from lo to hi - 1

    // The vector tests need the quotient q = x / c only roughly: with k the
    // integer nearest to an estimate within 1/2 of q, c divides x exactly
    // when k * c == x. The product is taken in 32 bits, and there it is
    // exact: k < q + 1, so k * c < x + c < 2^32. The estimate is x times a
    // reciprocal of c, in single precision. Rounding x, c and the product
    // costs a relative error of 2^-24 each, and the reciprocal is off by
    // less than e (tests/TULK_sum_test.cpp measures it on every mantissa):
    //
    //   path      reciprocal               e            estimate within   for q <= 2^b
    //   AVX-512   rcp14                    2^-14        q * 6.13e-5       0.126, b = 11
    //   AVX2      rcp                      1.5 * 2^-12  q * 3.67e-4       0.188, b = 9
    //   NEON      frecpe, one Newton step  2^-16        q * 1.55e-5       0.254, b = 14
    //
    // well inside 1/2. (frecpe alone is off by up to 2^-8.4, and one Newton
    // step, frecps and a multiply, squares that, on the multiply pipes rather
    // than the slower divider a vector divide would take.)
    // A vector test therefore takes the candidates c >= x / 2^b, all but one
    // in 2^b; the smaller ones, whose quotients are larger, go to the double
    // test below.
#if X86_TESTS
    // Two vectors a step; a divisor is rare, so the lanes that hit are
    // added one by one.
    auto avx512 = [x](int lo, int hi) __attribute__((target("avx512f"))) {
        const __m512 xf = _mm512_set1_ps((float)x);
        const __m512i xv = _mm512_set1_epi32(x), half = _mm512_set1_epi32(16), step = _mm512_set1_epi32(32);
        auto quotient = [&](__m512i c) __attribute__((target("avx512f"))) {
            return _mm512_cvtps_epi32(_mm512_mul_ps(xf, _mm512_rcp14_ps(_mm512_cvtepi32_ps(c))));
        };
        long long s = 0;
        __m512i c = _mm512_add_epi32(_mm512_set1_epi32(lo),
                                     _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
        for (int c0 = lo; c0 < hi; c0 += 32, c = _mm512_add_epi32(c, step)) {
            __m512i d = _mm512_add_epi32(c, half), k = quotient(c), l = quotient(d);
            unsigned m = _mm512_cmpeq_epi32_mask(_mm512_mullo_epi32(k, c), xv) |
                         (unsigned)_mm512_cmpeq_epi32_mask(_mm512_mullo_epi32(l, d), xv) << 16;
            for (; m; m &= m - 1) s += c0 + __builtin_ctz(m);
        }
        return s;
    };
    auto avx2 = [x](int lo, int hi) __attribute__((target("avx2"))) {
        const __m256 xf = _mm256_set1_ps((float)x);
        const __m256i xv = _mm256_set1_epi32(x), half = _mm256_set1_epi32(8), step = _mm256_set1_epi32(16);
        auto quotient = [&](__m256i c) __attribute__((target("avx2"))) {
            return _mm256_cvtps_epi32(_mm256_mul_ps(xf, _mm256_rcp_ps(_mm256_cvtepi32_ps(c))));
        };
        auto mask = [](__m256i hit) __attribute__((target("avx2"))) {
            return (unsigned)_mm256_movemask_ps(_mm256_castsi256_ps(hit));
        };
        long long s = 0;
        __m256i c = _mm256_add_epi32(_mm256_set1_epi32(lo), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        for (int c0 = lo; c0 < hi; c0 += 16, c = _mm256_add_epi32(c, step)) {
            __m256i d = _mm256_add_epi32(c, half), k = quotient(c), l = quotient(d);
            unsigned m = mask(_mm256_cmpeq_epi32(_mm256_mullo_epi32(k, c), xv)) |
                         mask(_mm256_cmpeq_epi32(_mm256_mullo_epi32(l, d), xv)) << 8;
            for (; m; m &= m - 1) s += c0 + __builtin_ctz(m);
        }
        return s;
    };
#elif NEON_TEST
    // Two vectors a step, as on x86, and no branch: the compare masks in the
    // lanes that hit, and the two vectors of divisors, each below 2^31, are
    // added in 32 bits, then pairwise into two 64-bit sums.
    auto neon = [x](int lo, int hi) {
        const float32x4_t xf = vdupq_n_f32((float)x);
        const uint32x4_t xv = vdupq_n_u32(x), step = vdupq_n_u32(8);
        auto divisors = [&](uint32x4_t c) {
            float32x4_t f = vcvtq_f32_u32(c), r = vrecpeq_f32(f);
            r = vmulq_f32(r, vrecpsq_f32(f, r));
            uint32x4_t k = vcvtnq_u32_f32(vmulq_f32(xf, r));
            return vandq_u32(vceqq_u32(vmulq_u32(k, c), xv), c);
        };
        const std::uint32_t first[4] = {0, 1, 2, 3};
        uint32x4_t a = vaddq_u32(vdupq_n_u32(lo), vld1q_u32(first)), b = vaddq_u32(a, vdupq_n_u32(4));
        uint64x2_t s = vdupq_n_u64(0);
        for (int c0 = lo; c0 < hi; c0 += 8, a = vaddq_u32(a, step), b = vaddq_u32(b, step))
            s = vpadalq_u32(s, vaddq_u32(divisors(a), divisors(b)));
        return (long long)vaddvq_u64(s);
    };
#endif
#if X86_TESTS || NEON_TEST
    if (w > 1 && x > 1) {
        // b from the table above; a step takes two vectors
        int b = w == 16 ? 11 : w == 8 ? 9 : 14;
        lo = (int)(((unsigned)x + (1u << b) - 1) >> b);  // x / 2^b, rounded up
        hi = lo + (x - lo) / (2 * w) * (2 * w);
#if X86_TESTS
        s = w == 16 ? avx512(lo, hi) : avx2(lo, hi);
#else
        s = neon(lo, hi);
#endif
    }
#else
    (void)w;  // no vector test here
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
#if X86_TESTS
    static const int w = (__builtin_cpu_init(), __builtin_cpu_supports("avx512f")) ? 16
                         : __builtin_cpu_supports("avx2")                          ? 8
                                                                                   : 1;
#elif NEON_TEST
    const int w = 4;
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
    // A folder opens for reading where the system allows it, and its first
    // read fails with EISDIR, which some C++ libraries (libc++) report as the
    // end of the file.
    errno = 0;
    if (!fi || (fi.peek() == EOF && errno == EISDIR)) return fail("TULK.INP", "cannot be opened");
    if (!fo) return fail("TULK.OUT", "cannot be created");

    // Reads one needed number into v; returns what is wrong with it, or null.
    // A failed extraction leaves 0 or a clamped bound in v, never a value read.
    const char *const unreadable = "cannot be read", *const not_integer = "is not an integer";
    auto get = [&](int& v) -> const char* {
        if ((fi >> std::ws).eof() && !fi.bad()) return "is missing";
        if (fi >> v) return nullptr;
        if (fi.bad()) return unreadable;
        return v == INT_MAX || v == INT_MIN ? "is outside the 32-bit range" : not_integer;
    };
    // Reports what is wrong with the k-th number of the file (from 0: the
    // count, then the values) at its line; e is what get said of it. The
    // line is found only then, by reading the file again: the k numbers
    // before, with the extraction that read them well the first time, and
    // the white space between them with a count of its line ends. A line
    // ends at LF (CR LF counts once, a lone CR not at all); one at the very
    // end of the file starts no new line. A token that is not an integer is
    // shown up to the next white space: at most 20 bytes, each outside ! to ~
    // as \xHH.
    auto bad = [&](int k, const std::string& what, const char* e) {
        if (e == unreadable) return fail("TULK.INP", what);
        std::ifstream g("TULK.INP");
        auto space = [](int c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
        int line = 1, last = 0;
        for (int j = 0, x;; j++, last = 0) {
            while (space(g.peek()))
                if ((last = g.get()) == '\n') line++;
            if (j == k || !(g >> x)) break;
        }
        if (g.peek() == EOF && last == '\n') line--;
        std::string m = "TULK:TULK.INP:" + std::to_string(line) + ": " + what;
        if (e == not_integer) {
            m += ": \"";
            int n = 0;
            for (int c; n <= 20 && (c = g.get()) != EOF && !space(c); n++)
                if (n == 20) m += "...";
                else if (c > ' ' && c < 127) m += (char)c;
                else m += {'\\', 'x', "0123456789ABCDEF"[c >> 4], "0123456789ABCDEF"[c & 15]};
            m += '"';
        }
        std::cerr << m << '\n';
        return 1;
    };

    int n;
    if (const char* e = get(n)) return bad(0, std::string("the count ") + e, e);

    // The list grows as values are read: a count is no promise that they exist.
    std::vector<int> a;
    try {
        for (int i = 0; i < n; i++) {
            int x;
            if (const char* e = get(x))
                return bad(i + 1, "value " + std::to_string(i + 1) + " of " + std::to_string(n) + " " + e, e);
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
