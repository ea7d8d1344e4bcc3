// quenvar: counts how often each value of quenvar.inp occurs and writes to
// quenvar.out every value seen more than once, with its count, in ascending
// order of value; or the lone 0 when no value repeats.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

// Where the system has it, the table is offered huge pages (see below).
#if defined(__has_include)
#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif
#endif
#if defined(MADV_HUGEPAGE)
#define HUGE_PAGES 1
#endif
// Where the compiler counts trailing zero bits and words are little-endian,
// the reader takes up to eight digits at once.
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define EIGHT_AT_ONCE 1
#endif

int main() {
    std::ifstream fi("quenvar.inp");
    std::ofstream fo("quenvar.out");
    auto fail = [](const char* file, const std::string& what) {
        std::cerr << "quenvar: " << file << ": " << what << '\n';
        return 1;
    };
    // A folder opens for reading where the system allows it, and its first
    // read fails with EISDIR, which some C++ libraries (libc++) report as the
    // end of the file.
    errno = 0;
    if (!fi || (fi.peek() == EOF && errno == EISDIR)) return fail("quenvar.inp", "cannot be opened");
    if (!fo) return fail("quenvar.out", "cannot be created");

    bool f = false;
    int m = 0;

    // The input is read in blocks and its numbers taken apart here, several
    // times faster than formatted extraction and accepting the same text:
    // blanks, tabs, line feeds, vertical tabs, form feeds and carriage
    // returns are skipped, then an optional sign and at least one digit are
    // read, up to the first character that is not a digit, which is left for
    // the next number. Anything that does not fit the 32-bit range fails.
    // The unread part of the block runs from p to q, and *q is a 0 byte that
    // stops every scan, so that only there does a scan ask whether the block
    // is used up.
    const std::streamsize L = 1 << 16;
    static char blk[L + 8];  // room for the 0 byte, and for reading eight bytes from any digit
    char *p = blk, *q = blk;
    auto more = [&]() {  // the next block; false at the end of the file
        fi.read(blk, L);
        p = blk;
        q = blk + fi.gcount();
        *q = 0;
        return p < q;
    };
    auto digit = [](char c) { return (unsigned char)(c - '0') < 10; };
    // Reads one needed number into x; returns what is wrong with it, or null.
    const char *const unreadable = "cannot be read", *const not_integer = "is not an integer";
    auto get = [&](int& x) -> const char* {
        for (;;) {
            while (*p == ' ' || (unsigned char)(*p - '\t') < 5) p++;
            if (p < q) break;
            if (!more()) return fi.bad() ? unreadable : "is missing";
        }
        bool neg = *p == '-';
        if ((*p == '-' || *p == '+') && ++p == q) more();
        if (!digit(*p)) return fi.bad() ? unreadable : not_integer;
        long long v = 0;  // stops growing just past the range, however many digits follow
#if EIGHT_AT_ONCE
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
        do {
            for (; digit(*p); p++)
                if (v <= 2147483648LL) v = v * 10 + (*p - '0');
        } while (p == q && more());
        if (fi.bad()) return unreadable;
        if (neg) v = -v;
        if (v < -2147483648LL || v > 2147483647LL) return "is outside the 32-bit range";
        x = (int)v;
        return nullptr;
    };

    // Reports what is wrong with the k-th number of the file (from 0: the
    // count, then the values) at its line; e is what get said of it, or null
    // for a value outside the table. The line is found only then, by reading
    // the file again: the k numbers before, with formatted extraction, which
    // reads them as get did, and the white space between them with a count
    // of its line ends. A line ends at LF (CR LF counts once, a lone CR not
    // at all); one at the very end of the file starts no new line. A token
    // that is not an integer is shown up to the next white space: at most 20
    // bytes, each outside ! to ~ as \xHH.
    auto bad = [&](int k, const std::string& what, const char* e) {
        if (e == unreadable) return fail("quenvar.inp", what);
        std::ifstream g("quenvar.inp");
        auto space = [](int c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
        int line = 1, last = 0;
        for (int j = 0, x;; j++, last = 0) {
            while (space(g.peek()))
                if ((last = g.get()) == '\n') line++;
            if (j == k || !(g >> x)) break;
        }
        if (g.peek() == EOF && last == '\n') line--;
        std::string m = "quenvar:quenvar.inp:" + std::to_string(line) + ": " + what;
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
    auto at = [&n](int i) { return "value " + std::to_string(i + 1) + " of " + std::to_string(n) + " "; };

    // The count table holds one counter per value 0..100000000, taken once
    // the count is read. The system hands out zeroed pages as they are first
    // touched, and the C library does not clear fresh pages again, so the
    // table is never cleared by hand: a run that counts three values costs
    // three pages, not 400 MB of stores.
    const std::size_t T = 100000001;
    std::unique_ptr<int, decltype(&std::free)> table((int*)std::calloc(T, sizeof(int)), &std::free);
    if (!table) {
        std::cerr << "quenvar: no memory for the count table (400 MB)\n";
        return 1;
    }
    int* a = table.get();
#if HUGE_PAGES
    // On huge pages a first touch maps and zeroes 2 MiB at once, not 4 KiB,
    // and the output scan, which reads every counter up to the largest value,
    // takes one fault per 2 MiB. But a 2 MiB piece is then held whole for a
    // single value in it. Below H values the small pages keep the memory
    // near what the values touch, 4 KiB each; from H on, values spread over
    // the table touch most of its pages anyway (100000 random values touch
    // three in five), and huge pages cut the run to a quarter.
    const int H = 100000;
    if (n >= H) {
        // the whole pages of the block; only advice: where it is refused the table works as before
        std::uintptr_t page = 4095, lo = ((std::uintptr_t)a + page) & ~page, hi = (std::uintptr_t)(a + T) & ~page;
        madvise((void*)lo, hi - lo, MADV_HUGEPAGE);
    }
#endif

    // Values are read a block at a time and only then counted: each count
    // lands on a random line of a 400 MB table, and a tight loop of counts
    // lets the processor wait for many of those lines at once. Where the
    // compiler can say so, the line of the count 128 places ahead is asked
    // for early, which keeps more of them on their way.
    const int B = 4096;
    int buf[B];
    for (int i = 0; i < n;) {
        int k = 0;
        for (; k < B && i < n; k++, i++) {
            int x;
            if (const char* e = get(x)) return bad(i + 1, at(i) + e, e);
            if (x < 0 || x > 100000000)
                return bad(i + 1, at(i) + "is " + std::to_string(x) + ", outside 0..100000000", nullptr);
            if (x > m) m = x;
            buf[k] = x;
        }
        for (int j = 0; j < k; j++) {
#if defined(__GNUC__)
            if (j + 128 < k) __builtin_prefetch(a + buf[j + 128], 1);
#endif
            a[buf[j]]++;
        }
    }
    fi.close();

    // Each line is built backwards from its end: the newline, the digits of
    // the count, a space, the digits of the value; both are at least 0.
    auto digits = [](char* t, int x) {
        do *--t = (char)('0' + x % 10);
        while (x /= 10);
        return t;
    };
    char line[24], *end = line + sizeof line;
    end[-1] = '\n';
    for (int v = 0; v <= m; v++)
        if (a[v] > 1) {
            char* t = digits(end - 1, a[v]);
            *--t = ' ';
            t = digits(t, v);
            if (!fo.write(t, end - t).flush()) return fail("quenvar.out", "cannot be written");
            f = true;
        }
    if (!f) fo << 0;
    fo.close();
    if (!fo) return fail("quenvar.out", "cannot be written");
    return 0;
}
