// ZORV: writes the alternating sum 1 - 2 + 3 - 4 + 5 and the factorial sum
// 1! + 2! + 3! + 4! + 5! to ZORV.out, both from one recursion over the terms.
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
    if (!fo) {
        std::cerr << "ZORV: ZORV.out: cannot be created\n";
        return 1;
    }
    ps(5, 1);
    // "153" has no newline after it and still waits in the buffer: flush it
    // here, while a failed write can still change the exit status.
    if (!fo.flush()) {
        std::cerr << "ZORV: ZORV.out: cannot be written\n";
        return 1;
    }
    return 0;
}
