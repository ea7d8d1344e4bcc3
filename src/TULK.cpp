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
#if __has_include(<fcntl.h>) && __has_include(<unistd.h>)
#include <fcntl.h>
#include <unistd.h>
#endif
#endif

// The divisor tests that a processor may run: the plain one, which any
// runs, and the vector tests, each with the lanes of its vectors and its
// threshold: it takes the candidates whose quotient is at most 2^bits, where
// its estimate is close enough (the table in sd says why).
// tests/TULK_sum_test.cpp takes them from here.
enum Path { plain_path, avx2_path, avx512_path, neon_path };
const int lanes[] = {1, 8, 16, 4};
const int bits[] = {0, 9, 11, 14};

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
// x - 1 with one exact remainder test each, on the path asked for, which
// the processor must run.
long long sd(int x, Path path) {
    long long s = 0;  // the divisors below an Integer can add up to over four times INT_MAX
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
    if (path != plain_path && x > 1) {
        const int b = bits[path], step = 2 * lanes[path];  // a step takes two vectors
        lo = (int)(((unsigned)x + (1u << b) - 1) >> b);  // x / 2^b, rounded up
        hi = lo + (x - lo) / step * step;
#if defined(X86_TESTS)
        s = path == avx512_path ? avx512(lo, hi) : avx2(lo, hi);
#elif defined(NEON_TEST)
        s = neon(lo, hi);
#else
        lo = hi = x;  // no vector test in this build: the double test takes every candidate
#endif
    }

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
    static const Path path = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") ? avx512_path : __builtin_cpu_supports("avx2") ? avx2_path : plain_path;
    }();
#elif defined(NEON_TEST)
    const Path path = neon_path;
#else
    const Path path = plain_path;
#endif
    int r = 1;
    if (sd(x, path) != x) r = 0;
    return r;
}

int main() {
#if defined(_POSIX_VERSION)
    // BEGIN guard: the same text in every program (.ci/sources checks it).
    //
    // A standard descriptor that the caller left closed would be taken by a
    // file opened here, and a message for standard error would land in it.
    // So each closed one is taken first. open and pipe give the lowest free
    // descriptors, so that what they give at 2 or below was closed:
    // /dev/null takes them one at a time, or where it cannot be opened (a
    // sandbox without /dev) pipes take them two at a time, and the first
    // descriptor above 2 ends the search and is closed again. Nothing is
    // asked of a descriptor itself, which a sandbox may deny. Where standard
    // error is closed still (dup of it says EBADF), no message is written at
    // all.
    {
        int fd;
        while ((fd = open("/dev/null", O_RDWR)) >= 0 && fd <= 2) {
        }
        if (fd > 2) close(fd);
        for (int ends[2]; fd < 0 && pipe(ends) == 0;)
            for (int end : ends)
                if (end > 2) close(fd = end);
        int copy = dup(2);
        if (copy >= 0) close(copy);
        else if (errno == EBADF) std::cerr.setstate(std::ios::badbit);
    }
    // END guard
#endif
    const char *const name = "TULK", *const in = "TULK.INP", *const out = "TULK.OUT";
    // BEGIN fail: the same text in every program (.ci/sources checks it).
    // A message about a file names it, after the program's name; where the
    // system said why, its reason follows.
    auto fail = [name](const char* file, const std::string& what, int e) {
        std::cerr << std::string(name) + ": " + file + ": " + what + (e ? std::string(": ") + std::strerror(e) : "") + "\n";
        return 1;
    };
    // END fail

    // BEGIN fail_at: the same text in every program that reads numbers
    // (.ci/sources checks it). A message about a number names the input and
    // the line, in the form NAME:INPUT:LINE: what.
    auto fail_at = [name, in](long long line, const std::string& what) {
        std::cerr << std::string(name) + ":" + in + ":" + std::to_string(line) + ": " + what + "\n";
        return 1;
    };
    // END fail_at

    // BEGIN opens: the same text in every program that reads a count and
    // values (.ci/sources checks it). Both files are opened first, the
    // output created or emptied, each with the system's reason where it
    // fails. Where both fail, the input is named first; but a folder in its
    // place opens, and fails only at its first read, so that both failures
    // are reported once the reader has read its first block (in count).
    errno = 0;
    std::ifstream fi(in);
    const int open_error = errno;
    errno = 0;
    std::ofstream fo(out);
    const int create_error = errno;
    // END opens

    // BEGIN reader: the same text in every program that reads numbers
    // (.ci/sources checks it). It reads numbers from fi, opened on in
    // (open_error is errno after its opening), by the input rules: quick
    // takes the common token at once, get reads any, saying what is wrong
    // with it, and bad reports that. quick needs a compiler that counts
    // trailing zero bits and little-endian words (EIGHT_AT_ONCE); elsewhere
    // get reads every token.
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define EIGHT_AT_ONCE 1
#endif

    // BEGIN input rules: the same text in every program that reads numbers
    // (.ci/sources checks it): white space, a digit, a sign, an Integer's
    // range, and how a message shows a token that is not an integer.
    auto space = [](char c) { return c == ' ' || (unsigned char)(c - '\t') < 5; };
    auto digit = [](char c) { return (unsigned char)(c - '0') < 10; };
    auto sign = [](char c) { return c == '+' || c == '-'; };
    // An Integer's range: a number's value stops growing just past it,
    // however many digits follow.
    const long long lowest = -2147483648LL, highest = 2147483647LL;
    // A token is shown by its bytes, each outside ! to ~, and " and \, as
    // \xHH; a token longer than shown_bytes, by its first shown_bytes bytes
    // and then "...". A reader keeps shown_bytes + 1 bytes of it, enough to
    // tell.
    const std::size_t shown_bytes = 20;
    auto shown = [](const std::string& token) {
        std::string text;
        for (std::size_t i = 0; i < token.size(); i++) {  // shown_bytes + 1 at most
            unsigned char b = token[i];
            if (i == shown_bytes) text += "...";
            else if (b > ' ' && b < 127 && b != '"' && b != '\\') text += (char)b;
            else text += {'\\', 'x', "0123456789ABCDEF"[b >> 4], "0123456789ABCDEF"[b & 15]};
        }
        return text;
    };
    // END input rules

    // Numbers are read by the input rules above, several times faster than
    // formatted extraction, from blocks of what the stream has ready, of
    // BLOCK_BYTES at most (a build may set it smaller, so that tests meet a
    // block edge inside every token). The unread part of the block runs
    // from next to end, and *end is a 0 byte that stops every scan, so that
    // only there does a scan ask whether the block is used up. For
    // messages, the line feeds are counted a block at a time, and the first
    // bytes of a number that runs across block edges are kept.
#if !defined(BLOCK_BYTES)
#define BLOCK_BYTES 65536
#endif
    const std::streamsize block_bytes = BLOCK_BYTES;
    // room for a first block stretched to a whole byte-order mark, the 0
    // byte, and quick's eight bytes from any byte up to the 0
    static char block[(block_bytes < 3 ? 3 : block_bytes) + 8];
    char *next = block, *end = block;
    char* start = block;         // where the number being read starts; block where it started in an earlier block
    std::string kept;            // then its first bytes, from the blocks before
    long long feeds_before = 0;  // the line feeds of the blocks before
    char last_before = 0;        // and their last byte
    // What the stream gave at its last read: bytes, the end of the file, or
    // a failed read, with the system's reason where it gave one; or a file
    // that did not open, or is a folder.
    enum Stream { reading, at_end, read_failed, not_open } stream = fi ? reading : not_open;
    int reason = fi ? 0 : open_error;
    // Reads up to n bytes to `to` of those the stream has ready, and returns
    // how many: 0 at the end of the file or at a failed read. peek reads
    // once from the system where the stream's buffer is empty (a buffer of
    // the file, or what a FIFO holds), and the bytes are then taken from
    // that buffer alone: a request that took two reads of the system's, the
    // second failing, would lose what the first gave (libstdc++ drops its
    // count). A read that a signal interrupted is tried again, where the C++
    // library does not do so itself: libc++ reports it as the end of the
    // file, with EINTR in errno the only sign. libstdc++ (__GLIBCXX__, which
    // every standard header defines) tries it again itself, so that its end
    // of the file is real, even with a retried read's EINTR left in errno:
    // read again, it would meet another signal and another end for as long
    // as signals came.
    auto fill = [&](char* to, std::streamsize n) -> std::streamsize {
        while (stream == reading) {
            errno = 0;
            if (fi.peek() != EOF) return fi.read(to, std::min(fi.rdbuf()->in_avail(), n)).gcount();
            if (errno == EINTR && !fi.bad()) {
#if defined(__GLIBCXX__)
                errno = 0;
#else
                fi.clear();
                continue;
#endif
            }
            reason = errno;
            stream = fi.bad() || errno ? read_failed : at_end;
        }
        return 0;
    };
    auto next_block = [&](bool in_number) {  // false where the stream gave nothing more
        // a loop that compilers vectorise, unlike std::count, once its end
        // is a local of its own that no byte can alias
        unsigned feeds = 0;
        for (const char *c = block, *stop = end; c < stop; c++) feeds += *c == '\n';
        feeds_before += feeds;
        if (end > block) last_before = end[-1];
        // A number that runs on keeps its first bytes: those kept already
        // when it started in an earlier block, none when it starts in this
        // one (a number that ran on into this block has ended here).
        if (!in_number || start != block) kept.clear();
        if (in_number) {
            kept.append(start, std::min<std::size_t>(end - start, shown_bytes + 1 - kept.size()));
            start = block;
        }
        std::streamsize got = fill(block, block_bytes);
        next = block;
        end = block + got;
        *end = 0;
        return got > 0;
    };
    // What can be wrong with a number, and how a message says it.
    enum Fault { none, cannot_open, unreadable, missing, not_integer, outside_32_bits };
    const char* const says[] = {"",           "cannot be opened",  "cannot be read",
                                "is missing", "is not an integer", "is outside the 32-bit range"};
    // what is wrong with a number that needs more than the stream gave
    auto wanting = [&]() { return stream == not_open ? cannot_open : stream == read_failed ? unreadable : missing; };
    // The line of the number just read, by the README's rule: where it
    // starts, or for a missing one the file's last line.
    auto line_of = [&](Fault fault) -> long long {
        if (fault == missing) return 1 + feeds_before - (last_before == '\n');  // at the end of the file, where the block is empty
        return 1 + feeds_before + std::count(block, start, '\n');
    };
    // A token that is not an integer is read on to the next white space,
    // for the message, but no further than its first shown_bytes + 1
    // bytes; a read that fails before then makes it a number that cannot
    // be read whole.
    std::string token;
    long long token_line = 0;
    auto not_an_integer = [&]() {
        token_line = line_of(not_integer);  // before the token's end is read, maybe in the next block
        token = start == block ? kept : "";
        token.append(start, std::min<std::size_t>(next - start, shown_bytes + 1 - token.size()));
        for (;;) {
            while (next < end && !space(*next) && token.size() <= shown_bytes) token += *next++;
            if (next < end || token.size() > shown_bytes || !next_block(false)) break;
        }
        return stream == read_failed ? unreadable : not_integer;
    };
    // Reads the next number into x; returns what is wrong with it.
    auto get = [&](int& x) -> Fault {
        for (;;) {
            // the scans run on a copy of next, which the compiler keeps in a
            // register: a store to next itself might change the bytes read
            char* c = next;
            while (space(*c)) c++;
            if ((next = c) < end) break;
            if (!next_block(false)) return wanting();
        }
        start = next;
        const bool negative = *next == '-';
        if (sign(*next)) {
            next++;
            // a sign that ends its block: the digits are in the next one
            if (next == end && !next_block(true) && stream == read_failed) return unreadable;
        }
        if (!digit(*next)) return not_an_integer();
        long long value = 0;
        for (;;) {
            char* c = next;
            for (; digit(*c); c++)
                if (value <= -lowest) value = value * 10 + (*c - '0');
            if ((next = c) < end) break;
            if (!next_block(true)) {  // the number ends at the end of the file, or the read failed
                if (stream == read_failed) return unreadable;
                break;
            }
        }
        if (next < end && !space(*next)) return not_an_integer();
        if (negative) value = -value;
        if (value < lowest || value > highest) return outside_32_bits;
        x = (int)value;
        return none;
    };
    // The token that most numbers are, up to eight digits between white
    // space, taken at once, in registers, where EIGHT_AT_ONCE is defined:
    // from c, a copy of next that the caller's loop keeps, into x, with c
    // past it, and true; false where the next token is another (a sign, more
    // digits, the block's end), which get then reads from next. Eight bytes
    // from any byte below end lie in the block, and *end, a 0, is no digit,
    // so that the digits never run past end. In u = w - "00000000" each
    // digit's byte holds its value, and every other byte has its top bit
    // set in u or in w + 0x4646464646464646 (borrows and carries start only
    // at such bytes and run upwards, so the digits before the first of them
    // are untouched). Shifted to the top of the word, those digits form an
    // eight-digit number with leading zeros, which three multiplications
    // sum in pairs, fours and eights.
    auto quick = [&](char*& c, int& x) {
#if defined(EIGHT_AT_ONCE)
        char* d = c;
        while (space(*d)) d++;
        std::uint64_t w;
        std::memcpy(&w, d, 8);
        std::uint64_t u = w - 0x3030303030303030u, z = (u | (w + 0x4646464646464646u)) & 0x8080808080808080u;
        const int len = z ? __builtin_ctzll(z) >> 3 : 8;
        if (len == 0 || !space(d[len])) return false;
        u <<= 64 - 8 * len;
        u = (u * 10 + (u >> 8)) & 0x00FF00FF00FF00FFu;
        u = (u * 100 + (u >> 16)) & 0x0000FFFF0000FFFFu;
        u = (u * 10000 + (u >> 32)) & 0xFFFFFFFFu;
        x = (int)u;
        c = d + len;
        return true;
#else
        (void)c;
        (void)x;
        return false;
#endif
    };
    // Reports what is wrong with the number just read, which the message
    // calls number ("the count ", "value 3 of 5 "); what is wrong with the
    // file, without it.
    auto bad = [&](const std::string& number, Fault fault) {
        if (fault == cannot_open) return fail(in, says[fault], reason);
        if (fault == unreadable) return fail(in, number + says[fault], reason);
        if (fault == not_integer) return fail_at(token_line, number + says[fault] + ": \"" + shown(token) + "\"");
        return fail_at(line_of(fault), number + says[fault]);
    };

    // The first block. A folder opens for reading where the system allows
    // it, and its first read fails with EISDIR (some C++ libraries report the
    // end of the file, but errno tells): it is a file that cannot be opened.
    // A byte-order mark is skipped; through a FIFO it may come in pieces:
    // while the block holds less than three bytes, all of them the start of
    // the mark, it is stretched by what comes next.
    next_block(false);
    if (stream == read_failed && reason == EISDIR) stream = not_open;
    const char mark[] = "\xEF\xBB\xBF";
    while (end - next < 3 && std::memcmp(next, mark, end - next) == 0) {
        std::streamsize got = fill(end, 3 - (end - next));
        if (got <= 0) break;
        end += got;
        *end = 0;
    }
    if (end - next >= 3 && std::memcmp(next, mark, 3) == 0) next += 3;
    // END reader

    // BEGIN count: the same text in every program that reads a count and
    // values (.ci/sources checks it): first the input that did not open, is
    // a folder or failed at its first read, and only then the output that
    // could not be created; the count, read into n; and how a message names
    // a value.
    if (stream == not_open || stream == read_failed) return bad("the count ", wanting());
    if (!fo) return fail(out, "cannot be created", create_error);
    int n = 0;
    if (Fault fault = get(n)) return bad("the count ", fault);
    auto value_name = [&n](int i) { return "value " + std::to_string(i + 1) + " of " + std::to_string(n) + " "; };
    // END count

    // The list grows as values are read: a count is no promise that they exist.
    std::vector<int> values;
    try {
        char* c = next;
        for (int i = 0; i < n; i++) {
            int x;
            if (!quick(c, x)) {
                next = c;
                if (Fault fault = get(x)) return bad(value_name(i), fault);
                c = next;
            }
            values.push_back(x);
        }
    } catch (const std::bad_alloc&) {
        return fail(in, "too many values to hold in memory", 0);
    }

    // BEGIN unwritten: the same text in every program (.ci/sources checks
    // it). A write or close of fo that fails leaves no part of the answer
    // behind: the file is emptied again. A pipe or FIFO whose reader has
    // gone (EPIPE, where SIGPIPE is ignored) holds nothing to take back,
    // and opening it again would wait for a reader that never comes.
    auto unwritten = [&]() {
        int e = errno;
        fo.close();
        if (e != EPIPE) fo.open(out);
        return fail(out, "cannot be written", e);
    };
    // END unwritten
    for (int x : values)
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
