// ZORV: writes the alternating sum 1 - 2 + 3 - 4 + 5 and the factorial sum
// 1! + 2! + 3! + 4! + 5! to ZORV.out, both from one recursion over the terms.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

// Where the system has POSIX descriptors, they are checked before fo opens.
#if defined(__has_include)
#if __has_include(<fcntl.h>) && __has_include(<sys/stat.h>) && __has_include(<unistd.h>)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#endif

#if defined(F_GETFD)
// fo opens ZORV.out while the globals are made, before main runs, so the
// guard below runs in a global made just before fo.
bool guarded = [] {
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
    return true;
}();
#endif
std::ofstream fo("ZORV.out");
int p = 0, s = 0;

int gt(int n) {
    if (n > 1) return n * gt(n - 1);
    return 1;
}

void ps(int b, int i) {
    if (i <= b) {
        if (i % 2 != 0) p += i;
        else p -= i;
        s += gt(i);
        ps(b, i + 1);
    } else {
        fo << p << std::endl << s;
    }
}

int main() {
    // A message names the file; where the system said why, its reason follows.
    auto fail = [](const char* file, const std::string& what, int e) {
        std::cerr << std::string("ZORV: ") + file + ": " + what + (e ? std::string(": ") + std::strerror(e) : "") + "\n";
        return 1;
    };
    // fo was opened before main, and nothing since has touched errno
    if (!fo) return fail("ZORV.out", "cannot be created", errno);
    errno = 0;
    ps(5, 1);
    // "153" has no newline after it and still waits in the buffer: flush it
    // here, while a failed write can still change the exit status. A write
    // that failed leaves no part of the answer behind: the file is emptied
    // again.
    if (!fo.flush()) {
        int e = errno;
        fo.close();
        fo.open("ZORV.out");
        return fail("ZORV.out", "cannot be written", e);
    }
    return 0;
}
