// quenvar: counts how often each value of quenvar.inp occurs and writes to
// quenvar.out every value seen more than once, with its count, in ascending
// order of value; or the lone 0 when no value repeats.
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

// Where the system has them: POSIX descriptors, checked at the start, and
// huge pages for the table (see below).
#if defined(__has_include)
#if __has_include(<fcntl.h>) && __has_include(<sys/stat.h>) && __has_include(<unistd.h>)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif
#endif
// Where the compiler counts trailing zero bits and words are little-endian,
// the reader takes up to eight digits at once.
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define EIGHT_AT_ONCE 1
#endif

// The input is read in blocks of this many bytes at most. A build can
// set it smaller, so that tests meet a block edge inside every token.
#if !defined(BLOCK_BYTES)
#define BLOCK_BYTES 65536
#endif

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
    const char *const name = "quenvar", *const in = "quenvar.inp", *const out = "quenvar.out";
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

    bool f = false;
    int m = 0;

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

    int n;
    if (const char* e = get(n)) return bad(std::string("the count ") + e, e);
    auto at = [&n](int i) { return "value " + std::to_string(i + 1) + " of " + std::to_string(n) + " "; };

    // The count table holds one counter per value 0..100000000, taken once
    // the count is read. The system hands out zeroed pages as they are first
    // touched, and the C library does not clear fresh pages again, so the
    // table is never cleared by hand: a run that counts three values costs
    // three pages, not 400 MB of stores. A count of 0 or less counts nothing
    // and takes no table: its answer is the lone 0.
    const std::size_t T = 100000001;
    std::unique_ptr<int, decltype(&std::free)> table(n > 0 ? (int*)std::calloc(T, sizeof(int)) : nullptr, &std::free);
    if (n > 0 && !table) {
        std::cerr << "quenvar: no memory for the count table (400 MB)\n";
        return 1;
    }
    int* a = table.get();
#if defined(MADV_HUGEPAGE)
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
            if (const char* e = get(x)) return bad(at(i) + e, e);
            if (x < 0 || x > 100000000) return bad(at(i) + "is " + std::to_string(x) + ", outside 0..100000000", nullptr);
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

    // A write that fails leaves no part of the answer behind: the file is
    // emptied again.
    auto unwritten = [&]() {
        int e = errno;
        fo.close();
        fo.open(out);
        return fail(out, "cannot be written", e);
    };
    // Each line is built backwards from its end: the newline, the digits of
    // the count, a space, the digits of the value; both are at least 0.
    auto digits = [](char* o, int x) {
        do *--o = (char)('0' + x % 10);
        while (x /= 10);
        return o;
    };
    char line[24], *end = line + sizeof line;
    end[-1] = '\n';
    if (a)  // without a table nothing was counted
        for (int v = 0; v <= m; v++)
            if (a[v] > 1) {
                char* o = digits(end - 1, a[v]);
                *--o = ' ';
                o = digits(o, v);
                errno = 0;
                if (!fo.write(o, end - o).flush()) return unwritten();
                f = true;
            }
    errno = 0;
    if (!f) fo << 0;
    fo.close();
    if (!fo) return unwritten();
    return 0;
}
