// velmo: writes YES to velmo.out when no integer from 2 up to the square root
// of the number in velmo.inp divides it, and NO when one does.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

// Where the system has POSIX descriptors, they are checked at the start.
#if defined(__has_include)
#if __has_include(<fcntl.h>) && __has_include(<sys/stat.h>) && __has_include(<unistd.h>)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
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
    // A message names the file; where the system said why, its reason follows.
    auto fail = [](const char* file, const std::string& what, int e) {
        return "velmo: " + std::string(file) + ": " + what + (e ? std::string(": ") + std::strerror(e) : "");
    };

    // The number is read a byte at a time: white space (blanks, tabs, line
    // feeds, vertical tabs, form feeds and carriage returns) is skipped with
    // a count of its line feeds, then the token up to the next white space or
    // the end of the file must be an optional sign and digits, within the
    // 32-bit range. A byte-order mark, which Windows editors write, is
    // skipped at the very start. A message for bad input names the line where
    // the token starts, or for a missing number the file's last line: lines
    // end at LF (CR LF counts once, a lone CR not at all), and one at the very
    // end of the file starts no new line. A token that is not an integer is
    // shown whole: at most 20 bytes, each outside ! to ~, and " and \, as
    // \xHH.
    errno = 0;
    std::ifstream fi("velmo.inp");
    int N = 0;
    std::string e;  // the message for bad input, if any
    if (!fi) e = fail("velmo.inp", "cannot be opened", errno);
    else {
        int er = 0;  // errno of a failed read, -1 where the stream gave none
        // the next byte, or EOF at the end of the file or a failed read;
        // errno is looked at only then
        auto next = [&]() {
            for (;;) {
                errno = 0;
                int c = fi.get();
                if (c != EOF || er) return c;
                // a read that a signal interrupted is tried again (libstdc++
                // does so itself; libc++ reports the end of the file)
                if (errno == EINTR && !fi.bad()) {
                    fi.clear();
                    continue;
                }
                if (fi.bad() || errno) er = errno ? errno : -1;
                return c;
            }
        };
        auto space = [](int c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
        std::string tok;  // the token's first 21 bytes
        long long line = 1;
        int last = 0;
        int c = next();
        for (const char* m = "\xEF\xBB\xBF"; *m && c == (unsigned char)*m; m++) {
            tok += (char)c;
            c = next();
        }
        if (tok.size() == 3) tok.clear();
        if (tok.empty())  // else part of a byte-order mark starts the token
            for (; space(c); c = next())
                if ((last = c) == '\n') line++;
        bool integer = tok.empty();
        long long v = 0;  // stops growing just past the range, however many digits follow
        for (std::size_t i = tok.size(); c != EOF && !space(c); i++, c = next()) {
            if (i <= 20) tok += (char)c;
            if (c >= '0' && c <= '9') {
                if (v <= 2147483648LL) v = v * 10 + (c - '0');
            } else if (i > 0 || (c != '+' && c != '-')) {
                integer = false;
            }
            if (!integer && i >= 20) break;  // the message is known, with enough of the token to show
        }
        integer = integer && tok.find_first_of("0123456789") != std::string::npos;
        std::string at = "velmo:velmo.inp:" + std::to_string(line - (tok.empty() && last == '\n')) + ": the number ";
        // a folder opens for reading where the system allows it, and its
        // first read fails with EISDIR (some C++ libraries report the end of
        // the file, but errno tells)
        if (er == EISDIR) e = fail("velmo.inp", "cannot be opened", er);
        else if (er) e = fail("velmo.inp", "the number cannot be read", er > 0 ? er : 0);
        else if (tok.empty()) e = at + "is missing";
        else if (!integer) {
            e = at + "is not an integer: \"";
            for (std::size_t i = 0; i < tok.size(); i++) {
                unsigned char b = tok[i];
                if (i == 20) e += "...";
                else if (b > ' ' && b < 127 && b != '"' && b != '\\') e += (char)b;
                else e += {'\\', 'x', "0123456789ABCDEF"[b >> 4], "0123456789ABCDEF"[b & 15]};
            }
            e += '"';
        } else {
            if (tok[0] == '-') v = -v;
            if (v < -2147483648LL || v > 2147483647LL) e = at + "is outside the 32-bit range";
            else N = (int)v;
        }
    }
    fi.close();

    // Created even for bad input, so that no earlier verdict survives.
    errno = 0;
    std::ofstream fo("velmo.out");
    int eo = errno;
    if (!e.empty()) {
        std::cerr << e << '\n';
        return 1;
    }
    if (!fo) {
        std::cerr << fail("velmo.out", "cannot be created", eo) << '\n';
        return 1;
    }

    int f = 0;
    // i * i in 64 bits: 46341 squared already passes the largest Integer
    for (int i = 2; (long long)i * i <= N; i++)
        if (N % i == 0) {
            f = 1;
            break;
        }
    fo << (f ? "NO" : "YES");
    errno = 0;
    fo.close();
    if (!fo) {
        // a verdict written in part is no verdict: the file is emptied again
        int ew = errno;
        fo.open("velmo.out");
        std::cerr << fail("velmo.out", "cannot be written", ew) << '\n';
        return 1;
    }
    return 0;
}
