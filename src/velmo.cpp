// velmo: writes YES to velmo.out when no integer from 2 up to the square root
// of the number in velmo.inp divides it, and NO when one does.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

// Where the system has POSIX descriptors, they are checked at the start.
#if defined(__has_include)
#if __has_include(<fcntl.h>) && __has_include(<unistd.h>)
#include <fcntl.h>
#include <unistd.h>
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
    const char *const name = "velmo", *const in = "velmo.inp", *const out = "velmo.out";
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

    // BEGIN input rules: the same text in every program that reads numbers
    // (.ci/sources checks it): white space, a digit, an Integer's range,
    // and how a message shows a token that is not an integer.
    auto space = [](char c) { return c == ' ' || (unsigned char)(c - '\t') < 5; };
    auto digit = [](char c) { return (unsigned char)(c - '0') < 10; };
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

    // What can be wrong with the number, and how a message says it.
    enum Fault { none, unopened, unreadable, missing, not_integer, outside_32_bits };
    const char* const says[] = {"",           "cannot be opened",  "the number cannot be read",
                                "is missing", "is not an integer", "is outside the 32-bit range"};
    Fault fault = none;
    int read_error = 0;   // errno of a failed open (0 where the system gave none) or read (-1 where it gave none)
    std::string token;    // the token's first shown_bytes + 1 bytes
    long long line = 1;   // the line where it starts, or for a missing one the file's last line
    int N = 0;

    // The number is read a byte at a time by the input rules above.
    errno = 0;
    std::ifstream fi(in);
    if (!fi) {
        fault = unopened;
        read_error = errno;
    } else {
        // the next byte, or EOF at the end of the file or a failed read;
        // errno is looked at only then, and a read that a signal interrupted
        // is tried again (libstdc++ does so itself; libc++ reports the end of
        // the file)
        auto next_byte = [&]() {
            for (;;) {
                errno = 0;
                int c = fi.get();
                if (c != EOF || read_error) return c;
                if (errno == EINTR && !fi.bad()) {
                    fi.clear();
                    continue;
                }
                if (fi.bad() || errno) read_error = errno ? errno : -1;
                return c;
            }
        };
        int last_byte = 0;  // of the white space before the token
        int c = next_byte();
        // a byte-order mark at the very start is skipped; part of one starts the token
        for (const char* mark = "\xEF\xBB\xBF"; *mark && c == (unsigned char)*mark; mark++) {
            token += (char)c;
            c = next_byte();
        }
        if (token.size() == 3) token.clear();
        if (token.empty())
            for (; space((char)c); c = next_byte())
                if ((last_byte = c) == '\n') line++;
        bool integer = token.empty();
        long long value = 0;
        for (std::size_t i = token.size(); c != EOF && !space((char)c); i++, c = next_byte()) {
            if (i <= shown_bytes) token += (char)c;
            if (digit((char)c)) {
                if (value <= -lowest) value = value * 10 + (c - '0');
            } else if (i > 0 || (c != '+' && c != '-')) {
                integer = false;
            }
            if (!integer && i >= shown_bytes) break;  // the message is known, with enough of the token to show
        }
        integer = integer && std::any_of(token.begin(), token.end(), digit);
        if (integer && token[0] == '-') value = -value;
        // a folder opens for reading where the system allows it, and its
        // first read fails with EISDIR (some C++ libraries report the end of
        // the file, but errno tells)
        if (read_error == EISDIR) {
            fault = unopened;
        } else if (read_error) {
            fault = unreadable;
        } else if (token.empty()) {
            fault = missing;
            line -= last_byte == '\n';  // a line end at the very end of the file starts no line
        } else if (!integer) {
            fault = not_integer;
        } else if (value < lowest || value > highest) {
            fault = outside_32_bits;
        } else {
            N = (int)value;
        }
    }
    fi.close();

    // Created even for bad input, so that no earlier verdict survives.
    errno = 0;
    std::ofstream fo(out);
    const int create_error = errno;
    if (fault == unopened || fault == unreadable) return fail(in, says[fault], read_error > 0 ? read_error : 0);
    if (fault == not_integer) return fail_at(line, std::string("the number ") + says[fault] + ": \"" + shown(token) + "\"");
    if (fault) return fail_at(line, std::string("the number ") + says[fault]);
    if (!fo) return fail(out, "cannot be created", create_error);

    int f = 0;
    // i * i in 64 bits: 46341 squared already passes the largest Integer
    for (int i = 2; (long long)i * i <= N; i++)
        if (N % i == 0) {
            f = 1;
            break;
        }
    // BEGIN unwritten: the same text in every program (.ci/sources checks
    // it). A write or close of fo that fails leaves no part of the answer
    // behind: the file is emptied again.
    auto unwritten = [&]() {
        int e = errno;
        fo.close();
        fo.open(out);
        return fail(out, "cannot be written", e);
    };
    // END unwritten
    fo << (f ? "NO" : "YES");
    errno = 0;
    fo.close();
    if (!fo) return unwritten();
    return 0;
}
