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
#if __has_include(<fcntl.h>) && __has_include(<unistd.h>)
#include <fcntl.h>
#include <unistd.h>
#endif
#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif
#endif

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
    const char *const name = "quenvar", *const in = "quenvar.inp", *const out = "quenvar.out";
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

    // The count table holds one counter per value from 0 to max_value, taken
    // once the count is read. The system hands out zeroed pages as they are
    // first touched, and the C library does not clear fresh pages again, so
    // the table is never cleared by hand: a run that counts three values
    // costs three pages, not a store to every counter. A count of 0 or less
    // counts nothing and takes no table: its answer is the lone 0.
    const int max_value = 100000000;
    static_assert(max_value >= 99999999, "every value of eight digits has a counter");
    const std::size_t table_size = (std::size_t)max_value + 1;
    std::unique_ptr<int, decltype(&std::free)> table(n > 0 ? (int*)std::calloc(table_size, sizeof(int)) : nullptr,
                                                     &std::free);
    if (n > 0 && !table)
        return fail(in, "no memory for the count table (" + std::to_string(table_size * sizeof(int) / 1000000) + " MB)", 0);
    int* count = table.get();
#if defined(MADV_HUGEPAGE)
    // On huge pages a first touch maps and zeroes 2 MiB at once, not 4 KiB,
    // and the output scan, which reads every counter up to the largest value,
    // takes one fault per 2 MiB. But a 2 MiB piece is then held whole for a
    // single value in it. Below huge_from values the small pages keep the
    // memory near what the values touch, 4 KiB each; from there on, values
    // spread over the table touch most of its pages anyway (100000 random
    // values touch three in five), and huge pages cut the run to a quarter.
    const int huge_from = 100000;
    const long page_bytes = sysconf(_SC_PAGESIZE);  // 4 KiB on x86, 4, 16 or 64 KiB on AArch64
    if (n >= huge_from && page_bytes > 0) {
        // the table's whole pages; only advice: where it is refused the table works as before
        std::uintptr_t page = (std::uintptr_t)page_bytes - 1, first = ((std::uintptr_t)count + page) & ~page,
                       last = (std::uintptr_t)(count + table_size) & ~page;
        madvise((void*)first, last - first, MADV_HUGEPAGE);
    }
#endif

    // Values are read a batch at a time and only then counted: each count
    // lands on a random line of the table, far larger than any cache, and a
    // tight loop of counts lets the processor wait for many of those lines
    // at once. Where the compiler can say so, the line of the count 128
    // places ahead is asked for early, which keeps more of them on their way.
    int largest = 0;  // the end of the output scan: the largest value read, or 0
    const int batch = 4096;
    int values[batch];
    for (int i = 0; i < n;) {
        int k = 0;
        char* c = next;
        for (; k < batch && i < n; k++, i++) {
            int x;
            // quick's values, of eight digits at most, all have counters
            if (!quick(c, x)) {
                next = c;
                if (Fault fault = get(x)) return bad(value_name(i), fault);
                if (x < 0 || x > max_value)
                    return fail_at(line_of(none),
                                   value_name(i) + "is " + std::to_string(x) + ", outside 0.." + std::to_string(max_value));
                c = next;
            }
            if (x > largest) largest = x;
            values[k] = x;
        }
        next = c;
        for (int j = 0; j < k; j++) {
#if defined(__GNUC__)
            if (j + 128 < k) __builtin_prefetch(count + values[j + 128], 1);
#endif
            count[values[j]]++;
        }
    }
    fi.close();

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
    // Each line is built backwards from its end: the newline, the digits of
    // the count, a space, the digits of the value. Both are at least 0 and
    // below 2^32, where x * 0xCCCCCCCD >> 35 is exactly x / 10: a
    // multiplication, which compilers leave out of code they take for rare.
    auto digits = [](char* o, unsigned x) {
        do {
            const unsigned tenth = (unsigned)((std::uint64_t)x * 0xCCCCCCCDu >> 35);
            *--o = (char)('0' + (x - 10 * tenth));
            x = tenth;
        } while (x);
        return o;
    };
    char text[24], *text_end = text + sizeof text;
    text_end[-1] = '\n';
    bool found = false;
    // The scan runs on a pointer of its own, which the compiler keeps in a
    // register with its end. Most counters hold 0 or 1: sixteen at a time,
    // a cache line, read as 64-bit words, are passed over where none holds
    // more (a counter, below 2^31, holds more than 1 where a bit above its
    // lowest is set), and the others are looked at one by one
    // (bench/results.md counts the scan's instructions).
    auto two = [](const int* c) {  // two counters as a word
        std::uint64_t w;
        std::memcpy(&w, c, sizeof w);
        return w;
    };
    if (count) {  // without a table nothing was counted
        const int *c = count, *stop = count + largest + 1;
        while (c < stop) {
            for (; stop - c >= 16; c += 16)
                if ((two(c) | two(c + 2) | two(c + 4) | two(c + 6) | two(c + 8) | two(c + 10) | two(c + 12) |
                     two(c + 14)) & 0xFFFFFFFEFFFFFFFEu)
                    break;
            for (const int* group = stop - c < 16 ? stop : c + 16; c < group; c++)
                if (*c > 1) {
                    char* o = digits(text_end - 1, *c);
                    *--o = ' ';
                    o = digits(o, (unsigned)(c - count));  // the value
                    errno = 0;
                    if (!fo.write(o, text_end - o).flush()) return unwritten();
                    found = true;
                }
        }
    }
    errno = 0;
    if (!found) fo << 0;
    fo.close();
    if (!fo) return unwritten();
    return 0;
}
