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
#if __has_include(<fcntl.h>) && __has_include(<sys/stat.h>) && __has_include(<unistd.h>)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#endif

// The reader takes one digit at a time here (EIGHT_AT_ONCE stays undefined):
// its eight-digit path costs more than it saves on short numbers, and a long
// number costs a divisor test that dwarfs its reading.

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
#if defined(X86_TESTS)
    // Two vectors a step; a divisor is rare, so the lanes that hit are
    // added one by one.
    auto avx512 = [x](int from, int to) __attribute__((target("avx512f"))) {
        const __m512 xf = _mm512_set1_ps((float)x);
        const __m512i xv = _mm512_set1_epi32(x), half = _mm512_set1_epi32(16), step = _mm512_set1_epi32(32);
        auto quotient = [&](__m512i c) __attribute__((target("avx512f"))) {
            return _mm512_cvtps_epi32(_mm512_mul_ps(xf, _mm512_rcp14_ps(_mm512_cvtepi32_ps(c))));
        };
        long long sum = 0;
        __m512i c = _mm512_add_epi32(_mm512_set1_epi32(from),
                                     _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
        for (int c0 = from; c0 < to; c0 += 32, c = _mm512_add_epi32(c, step)) {
            __m512i d = _mm512_add_epi32(c, half), k = quotient(c), l = quotient(d);
            unsigned m = _mm512_cmpeq_epi32_mask(_mm512_mullo_epi32(k, c), xv) |
                         (unsigned)_mm512_cmpeq_epi32_mask(_mm512_mullo_epi32(l, d), xv) << 16;
            for (; m; m &= m - 1) sum += c0 + __builtin_ctz(m);
        }
        return sum;
    };
    auto avx2 = [x](int from, int to) __attribute__((target("avx2"))) {
        const __m256 xf = _mm256_set1_ps((float)x);
        const __m256i xv = _mm256_set1_epi32(x), half = _mm256_set1_epi32(8), step = _mm256_set1_epi32(16);
        auto quotient = [&](__m256i c) __attribute__((target("avx2"))) {
            return _mm256_cvtps_epi32(_mm256_mul_ps(xf, _mm256_rcp_ps(_mm256_cvtepi32_ps(c))));
        };
        auto mask = [](__m256i hit) __attribute__((target("avx2"))) {
            return (unsigned)_mm256_movemask_ps(_mm256_castsi256_ps(hit));
        };
        long long sum = 0;
        __m256i c = _mm256_add_epi32(_mm256_set1_epi32(from), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        for (int c0 = from; c0 < to; c0 += 16, c = _mm256_add_epi32(c, step)) {
            __m256i d = _mm256_add_epi32(c, half), k = quotient(c), l = quotient(d);
            unsigned m = mask(_mm256_cmpeq_epi32(_mm256_mullo_epi32(k, c), xv)) |
                         mask(_mm256_cmpeq_epi32(_mm256_mullo_epi32(l, d), xv)) << 8;
            for (; m; m &= m - 1) sum += c0 + __builtin_ctz(m);
        }
        return sum;
    };
#elif defined(NEON_TEST)
    // Two vectors a step, as on x86, and no branch: the compare masks in the
    // lanes that hit, and the two vectors of divisors, each below 2^31, are
    // added in 32 bits, then pairwise into two 64-bit sums.
    auto neon = [x](int from, int to) {
        const float32x4_t xf = vdupq_n_f32((float)x);
        const uint32x4_t xv = vdupq_n_u32(x), step = vdupq_n_u32(8);
        auto divisors = [&](uint32x4_t c) {
            float32x4_t f = vcvtq_f32_u32(c), r = vrecpeq_f32(f);
            r = vmulq_f32(r, vrecpsq_f32(f, r));
            uint32x4_t k = vcvtnq_u32_f32(vmulq_f32(xf, r));
            return vandq_u32(vceqq_u32(vmulq_u32(k, c), xv), c);
        };
        const std::uint32_t first[4] = {0, 1, 2, 3};
        uint32x4_t a = vaddq_u32(vdupq_n_u32(from), vld1q_u32(first)), b = vaddq_u32(a, vdupq_n_u32(4));
        uint64x2_t sum = vdupq_n_u64(0);
        for (int c0 = from; c0 < to; c0 += 8, a = vaddq_u32(a, step), b = vaddq_u32(b, step))
            sum = vpadalq_u32(sum, vaddq_u32(divisors(a), divisors(b)));
        return (long long)vaddvq_u64(sum);
    };
#endif
#if defined(X86_TESTS) || defined(NEON_TEST)
    if (w > 1 && x > 1) {
        // b from the table above; a step takes two vectors
        int b = w == 16 ? 11 : w == 8 ? 9 : 14;
        lo = (int)(((unsigned)x + (1u << b) - 1) >> b);  // x / 2^b, rounded up
        hi = lo + (x - lo) / (2 * w) * (2 * w);
#if defined(X86_TESTS)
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
#if defined(X86_TESTS)
    static const int w = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") ? 16 : __builtin_cpu_supports("avx2") ? 8 : 1;
    }();
#elif defined(NEON_TEST)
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
    // BEGIN guard: this text stands the same in all four programs (.ci/sources
    // checks it).
    //
    // A standard descriptor that the caller left closed would be taken by a
    // file opened here, and a message for standard error would land in it.
    // So each closed one is taken first: by /dev/null, or where that cannot
    // be opened (a sandbox without /dev), by an end of a pipe that nothing
    // else holds, whose other end is closed again unless it took a closed
    // one too. A descriptor counts as closed only where the system says so
    // (EBADF): where a sandbox denies fcntl, fstat is asked instead, and
    // nothing is opened for a descriptor that is there. Where standard error
    // is closed still, no message is written at all.
    auto closed = [](int fd) {
        struct stat st;
        return fcntl(fd, F_GETFD) < 0 && (errno == EBADF || (fstat(fd, &st) < 0 && errno == EBADF));
    };
    for (int fd = 0, ends[2]; fd < 3; fd++)
        if (closed(fd) && open("/dev/null", O_RDWR) < 0 && pipe(ends) == 0)
            for (int end : ends)
                if (end > 2) close(end);
    if (closed(2)) std::cerr.setstate(std::ios::badbit);
    // END guard
#endif
    const char *const name = "TULK", *const in = "TULK.INP", *const out = "TULK.OUT";
    // A message names the file; where the system said why, its reason follows.
    auto fail = [name](const char* file, const std::string& what, int e) {
        std::cerr << name << ": " << file << ": " << what << (e ? std::string(": ") + std::strerror(e) : "") << '\n';
        return 1;
    };
    errno = 0;
    std::ifstream fi(in);
    int ei = errno;
    errno = 0;
    std::ofstream fo(out);
    int eo = errno;
    if (!fi) return fail(in, "cannot be opened", ei);
    if (!fo) return fail(out, "cannot be created", eo);

    // BEGIN reader: this text stands the same in TULK.cpp and quenvar.cpp
    // (.ci/sources checks it). It needs fi, the program's name and in, the
    // input's name, fail and BLOCK_BYTES; where the program defines
    // EIGHT_AT_ONCE, it takes up to eight digits at once.
    //
    // The input is read in blocks, of what the stream has ready, and its
    // numbers taken apart here, several times faster than formatted
    // extraction. White space (blanks, tabs, line feeds, vertical tabs, form
    // feeds and carriage returns) is skipped; a number is an optional sign
    // and digits, and ends at white space or at the end of the file, where
    // the byte after it is the one more looked at. Any other token is not an
    // integer, and a number outside the 32-bit range fails. The unread part
    // of the block runs from p to q, and *q is a 0 byte that stops every
    // scan, so that only there does a scan ask whether the block is used up.
    // For messages, line feeds are counted a block at a time, and the first
    // bytes of a number read across block edges are kept.
    const std::streamsize L = BLOCK_BYTES;
    // room for a first block stretched to a whole byte-order mark, the 0
    // byte, and reading eight bytes from any digit
    static char blk[(L < 3 ? 3 : L) + 8];
    char *p = blk, *q = blk, *t = blk;  // t: where the number being read starts, blk if in an earlier block
    std::string head;                   // then its first bytes, from the blocks before
    long long lf = 0;                   // the line feeds of the blocks before
    char last = 0;                      // and their last byte
    int re = 0;                         // errno of a failed read, -1 where the stream gave none
    // Reads up to n bytes to `to` of what the stream has ready: the rest of
    // a file, or what a FIFO holds. Where the stream cannot tell, it waits
    // for some and gives what it buffered. Returns how many, 0 at the end of
    // the file or a failed read; errno is looked at only then.
    auto fill = [&](char* to, std::streamsize n) {
        for (;;) {
            std::streamsize k = fi.rdbuf()->in_avail();
            errno = 0;
            if (k > 0) k = fi.read(to, std::min(k, n)).gcount();
            else k = k == 0 && fi.peek() != EOF ? fi.readsome(to, n) : 0;
            if (k > 0 || re) return k;
            // a read that a signal interrupted is tried again (libstdc++
            // does so itself; libc++ reports the end of the file)
            if (errno == EINTR && !fi.bad()) {
                fi.clear();
                continue;
            }
            if (fi.bad() || errno) re = errno ? errno : -1;
            return k;
        }
    };
    auto more = [&](bool in_number) {  // the next block; false at the end of the file or a failed read
        // a loop that compilers vectorise, unlike std::count, once its end
        // is a local of its own that no byte can alias
        unsigned feeds = 0;
        for (const char *c = blk, *end = q; c < end; c++) feeds += *c == '\n';
        lf += feeds;
        if (q > blk) last = q[-1];
        // A number that runs on keeps its first bytes: those kept already
        // when it started in an earlier block, none when it starts in this
        // one (a number that ran on into this block has ended here).
        if (!in_number || t != blk) head.clear();
        if (in_number) {
            head.append(t, std::min<std::size_t>(q - t, 21 - head.size()));
            t = blk;
        }
        std::streamsize k = fill(blk, L);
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
            // the scans run on a copy of p, which the compiler keeps in a
            // register: a store to p itself might change the bytes read
            char* c = p;
            while (space(*c)) c++;
            if ((p = c) < q) break;
            if (!more(false)) return re ? unreadable : missing;
        }
        t = p;
        bool neg = *p == '-';
        if ((*p == '-' || *p == '+') && ++p == q && !more(true) && re) return unreadable;
        if (!digit(*p)) return not_integer;
        long long v = 0;  // stops growing just past the range, however many digits follow
#if defined(EIGHT_AT_ONCE)
        // The digits among the next eight characters are taken at once. In
        // u = w - "00000000" each digit's byte holds its value, and every
        // other byte has its top bit set in u or in w + 0x4646464646464646
        // (borrows and carries start only at such bytes and run upwards, so
        // the digits before the first of them are untouched). Shifted to the
        // top of the word, those digits form an eight-digit number with
        // leading zeros, which three multiplications sum in pairs, fours and
        // eights.
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        std::uint64_t u = w - 0x3030303030303030u, z = (u | (w + 0x4646464646464646u)) & 0x8080808080808080u;
        int len = z ? __builtin_ctzll(z) >> 3 : 8;  // at least 1: *p is a digit
        u <<= 64 - 8 * len;
        u = (u * 10 + (u >> 8)) & 0x00FF00FF00FF00FFu;
        u = (u * 100 + (u >> 16)) & 0x0000FFFF0000FFFFu;
        u = (u * 10000 + (u >> 32)) & 0xFFFFFFFFu;
        v = (long long)u;
        p += len;
#endif
        for (;;) {
            char* c = p;
            for (; digit(*c); c++)
                if (v <= 2147483648LL) v = v * 10 + (*c - '0');
            if ((p = c) < q) break;
            if (!more(true)) {  // the number ends at the end of the file, or the read failed
                if (re) return unreadable;
                break;
            }
        }
        if (p < q && !space(*p)) return not_integer;
        if (neg) v = -v;
        if (v < -2147483648LL || v > 2147483647LL) return "is outside the 32-bit range";
        x = (int)v;
        return nullptr;
    };

    // Reports what is wrong with the number just read; e is what get said of
    // it, or null where what says it all. The message names the line where
    // the number starts, or for a missing one the file's last line: lines
    // end at LF (CR LF counts once, a lone CR not at all), and one at the
    // very end of the file starts no new line. A token that is not an
    // integer is shown whole, up to the next white space: at most 20 bytes,
    // each outside ! to ~ as \xHH, and ... after them where it runs on.
    auto bad = [&](const std::string& what, const char* e) {
        if (e == unreadable) return fail(in, what, re > 0 ? re : 0);
        long long line = 1 + lf;
        if (e == missing) line -= last == '\n';  // at the end of the file, where the block is empty
        else line += std::count(blk, t, '\n');
        std::string message = std::string(name) + ":" + in + ":" + std::to_string(line) + ": " + what;
        if (e == not_integer) {
            std::string token = t == blk ? head : "";
            token.append(t, std::min<std::size_t>(p - t, 21 - token.size()));
            for (;;) {
                while (p < q && !space(*p) && token.size() <= 20) token += *p++;
                if (p < q || token.size() > 20 || !more(false)) break;
            }
            // a read that fails before the token is shown is reported as such
            if (re) return fail(in, what.substr(0, what.size() - std::strlen(not_integer)) + unreadable, re > 0 ? re : 0);
            message += ": \"";
            for (std::size_t i = 0; i < token.size(); i++) {  // 21 bytes at most
                unsigned char b = token[i];
                if (i == 20) message += "...";
                else if (b > ' ' && b < 127 && b != '"' && b != '\\') message += (char)b;
                else message += {'\\', 'x', "0123456789ABCDEF"[b >> 4], "0123456789ABCDEF"[b & 15]};
            }
            message += '"';
        }
        std::cerr << message << '\n';
        return 1;
    };

    // The first block. A folder opens for reading where the system allows
    // it, and its first read fails with EISDIR (some C++ libraries report the
    // end of the file, but errno tells). A byte-order mark, which Windows
    // editors write, is skipped. Through a FIFO it may come in pieces: while
    // the block holds less than three bytes, all of them the start of the
    // mark, it is stretched by what comes next.
    more(false);
    if (re == EISDIR) return fail(in, "cannot be opened", re);
    const char mark[] = "\xEF\xBB\xBF";
    for (std::streamsize k; q - p < 3 && std::memcmp(p, mark, q - p) == 0 && (k = fill(q, 3 - (q - p))) > 0;) {
        q += k;
        *q = 0;
    }
    if (q - p >= 3 && std::memcmp(p, mark, 3) == 0) p += 3;
    // END reader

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
        return fail(in, "too many values to hold in memory", 0);
    }

    // A write that fails leaves no part of the answer behind: the file is
    // emptied again.
    auto unwritten = [&]() {
        int e = errno;
        fo.close();
        fo.open(out);
        return fail(out, "cannot be written", e);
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
