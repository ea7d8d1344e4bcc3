// ZORV: writes the alternating sum 1 - 2 + 3 - 4 + 5 and the factorial sum
// 1! + 2! + 3! + 4! + 5! to ZORV.out, both from one recursion over the terms.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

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
    auto fail = [](const char* what, int e) {
        std::cerr << "ZORV: ZORV.out: " << what << (e ? ": " : "") << (e ? std::strerror(e) : "") << '\n';
        return 1;
    };
    // fo was opened before main, and nothing since has touched errno
    if (!fo) return fail("cannot be created", errno);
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
        return fail("cannot be written", e);
    }
    return 0;
}
