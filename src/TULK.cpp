// TULK: copies from TULK.INP to TULK.OUT, in input order and one to a line,
// every value that equals the sum of its divisors below itself: the perfect
// numbers, and 0, whose divisors below itself form the empty sum.
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <new>
#include <string>
#include <vector>

// Where the system has POSIX descriptors, they are checked at the start.
#if defined(__has_include)
#if __has_include(<fcntl.h>)
#include <fcntl.h>
#endif
#endif

// The input is read in blocks of this many bytes at most. A build can
// set it smaller, so that tests meet a block edge inside every token.
#if !defined(BLOCK_BYTES)
#define BLOCK_BYTES 65536
#endif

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
#if defined(F_GETFD)
    // A standard descriptor that the caller left closed would be taken by a
    // file opened here, and a message for standard error would land in it:
    // each closed one is opened on /dev/null first.
    for (int fd = 0; fd < 3; fd++)
        if (fcntl(fd, F_GETFD) < 0) open("/dev/null", O_RDWR);
#endif
    // A message names the file; where the system said why, its reason follows.
    auto fail = [](const char* file, const std::string& what, int e) {
        std::cerr << "TULK: " << file << ": " << what << (e ? std::string(": ") + std::strerror(e) : "") << '\n';
        return 1;
    };
    errno = 0;
    std::ifstream fi("TULK.INP");
    int ei = errno;
    errno = 0;
    std::ofstream fo("TULK.OUT");
    int eo = errno;
    if (!fi) return fail("TULK.INP", "cannot be opened", ei);
    if (!fo) return fail("TULK.OUT", "cannot be created", eo);

    // The input is read in blocks, of what the stream has ready, and its
    // numbers taken apart here. White space (blanks, tabs, line feeds,
    // vertical tabs, form feeds and carriage returns) is skipped; a number is
    // an optional sign and digits, and ends at white space or at the end of
    // the file, where the byte after it is the one more looked at. Any other
    // token is not an integer, and a number outside the 32-bit range fails.
    // The unread part of the block runs from p to q, and *q is a 0 byte that
    // stops every scan, so that only there does a scan ask whether the block
    // is used up. For messages, line feeds are counted a block at a time,
    // and the start of a number read across two blocks is kept.
    const std::streamsize L = BLOCK_BYTES;
    static char blk[L + 1];
    char *p = blk, *q = blk, *t = blk;  // t: where the number being read starts, blk if in an earlier block
    std::string head;                   // the first bytes of a number that started in an earlier block
    long long lf = 0;                   // the line feeds of the blocks before
    char last = 0;                      // and their last byte
    int re = 0;                         // errno of a failed read, -1 where the stream gave none
    auto more = [&](bool in_number) {   // the next block; false at the end of the file or a failed read
        unsigned feeds = 0;  // a loop that compilers vectorise, unlike std::count
        for (const char* c = blk; c < q; c++) feeds += *c == '\n';
        lf += feeds;
        if (q > blk) last = q[-1];
        if (!in_number) head.clear();
        else {
            head.append(t, std::min<std::size_t>(q - t, 21 - head.size()));
            t = blk;
        }
        // Up to a block of what the stream has ready: the rest of a file, or
        // what a FIFO holds. Where the stream cannot tell, it waits for some
        // and gives what it buffered.
        std::streamsize k = fi.rdbuf()->in_avail();
        errno = 0;
        if (k > 0) k = fi.read(blk, std::min(k, L)).gcount();
        else k = k == 0 && fi.peek() != EOF ? fi.readsome(blk, L) : 0;
        if (k == 0 && !re && (fi.bad() || errno)) re = errno ? errno : -1;
        p = blk;
        q = blk + k;
        *q = 0;
        return k > 0;
    };
    auto space = [](char c) { return c == ' ' || (unsigned char)(c - '\t') < 5; };
    auto digit = [](char c) { return (unsigned char)(c - '0') < 10; };
    // Reads one needed number into x; returns what is wrong with it, or null.
    const char *const unreadable = "cannot be read", *const missing = "is missing",
                      *const not_integer = "is not an integer";
    auto get = [&](int& x) -> const char* {
        for (;;) {
            while (space(*p)) p++;
            if (p < q) break;
            if (!more(false)) return re ? unreadable : missing;
        }
        t = p;
        bool neg = *p == '-';
        if ((*p == '-' || *p == '+') && ++p == q && !more(true) && re) return unreadable;
        if (!digit(*p)) return not_integer;
        long long v = 0;  // stops growing just past the range, however many digits follow
        do {
            for (; digit(*p); p++)
                if (v <= 2147483648LL) v = v * 10 + (*p - '0');
        } while (p == q && more(true));
        if (re) return unreadable;
        if (p < q && !space(*p)) return not_integer;
        if (neg) v = -v;
        if (v < -2147483648LL || v > 2147483647LL) return "is outside the 32-bit range";
        x = (int)v;
        return nullptr;
    };

    // Reports what is wrong with the number just read; e is what get said of
    // it. The message names the line where the number starts, or for a
    // missing one the file's last line: lines end at LF (CR LF counts once,
    // a lone CR not at all), and one at the very end of the file starts no
    // new line. A token that is not an integer is shown whole, up to the next
    // white space: at most 20 bytes, each outside ! to ~ as \xHH.
    auto bad = [&](const std::string& what, const char* e) {
        if (e == unreadable) return fail("TULK.INP", what, re > 0 ? re : 0);
        long long line = 1 + lf;
        if (e == missing) line -= last == '\n';  // at the end of the file, where the block is empty
        else line += std::count(blk, t, '\n');
        std::string m = "TULK:TULK.INP:" + std::to_string(line) + ": " + what;
        if (e == not_integer) {
            std::string s = t == blk ? head : "";
            s.append(t, std::min<std::size_t>(p - t, 21 - s.size()));
            for (;;) {
                while (p < q && !space(*p) && s.size() <= 20) s += *p++;
                if (p < q || s.size() > 20 || !more(false)) break;
            }
            m += ": \"";
            for (std::size_t i = 0; i < s.size(); i++) {  // 21 bytes at most
                unsigned char c = s[i];
                if (i == 20) m += "...";
                else if (c > ' ' && c < 127) m += (char)c;
                else m += {'\\', 'x', "0123456789ABCDEF"[c >> 4], "0123456789ABCDEF"[c & 15]};
            }
            m += '"';
        }
        std::cerr << m << '\n';
        return 1;
    };

    // The first block: a folder opens for reading where the system allows
    // it, and its first read fails with EISDIR (some C++ libraries report the
    // end of the file, but errno tells). A byte-order mark, which Windows
    // editors write, is skipped.
    more(false);
    if (re == EISDIR) return fail("TULK.INP", "cannot be opened", re);
    if (q - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) p += 3;

    int n = 0;
    if (const char* e = get(n)) return bad(std::string("the count ") + e, e);

    // The list grows as values are read: a count is no promise that they exist.
    std::vector<int> a;
    try {
        for (int i = 0; i < n; i++) {
            int x;
            if (const char* e = get(x))
                return bad("value " + std::to_string(i + 1) + " of " + std::to_string(n) + " " + e, e);
            a.push_back(x);
        }
    } catch (const std::bad_alloc&) {
        return fail("TULK.INP", "too many values to hold in memory", 0);
    }

    // A write that fails leaves no part of the answer behind: the file is
    // emptied again.
    auto unwritten = [&]() {
        int e = errno;
        fo.close();
        fo.open("TULK.OUT");
        return fail("TULK.OUT", "cannot be written", e);
    };
    for (int x : a)
        if (hh(x)) {
            errno = 0;
            if (!(fo << x << std::endl)) return unwritten();
        }
    fi.close();
    errno = 0;
    fo.close();
    if (!fo) return unwritten();
    return 0;
}
