// ZORV: writes the alternating sum 1 - 2 + 3 - 4 + 5 and the factorial sum
// 1! + 2! + 3! + 4! + 5! to ZORV.out, both from one recursion over the terms.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

// Where the system has POSIX descriptors, they are checked before fo opens.
#if defined(__has_include)
#if __has_include(<fcntl.h>) && __has_include(<unistd.h>)
#include <fcntl.h>
#include <unistd.h>
#endif
#endif

// fo opens ZORV.out while the globals are made, before main runs, so the
// guard runs in the initialiser that gives fo its file name.
std::ofstream fo([]() -> const char* {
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
    return "ZORV.out";
}());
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
    const char *const name = "ZORV", *const out = "ZORV.out";
    // BEGIN fail: the same text in every program (.ci/sources checks it).
    // A message about a file names it, after the program's name; where the
    // system said why, its reason follows.
    auto fail = [name](const char* file, const std::string& what, int e) {
        std::cerr << std::string(name) + ": " + file + ": " + what + (e ? std::string(": ") + std::strerror(e) : "") + "\n";
        return 1;
    };
    // END fail
    // fo was opened before main, and nothing since has touched errno
    if (!fo) return fail(out, "cannot be created", errno);
    errno = 0;
    ps(5, 1);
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
    // The factorial sum has no newline after it and still waits in the
    // buffer: closing fo here writes it, while a failed write or close can
    // still change the exit status.
    fo.close();
    if (!fo) return unwritten();
    return 0;
}
