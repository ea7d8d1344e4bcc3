// TULK: copies from TULK.INP to TULK.OUT, in input order and one to a line,
// every value that equals the sum of its divisors below itself: the perfect
// numbers, and 0, whose divisors below itself form the empty sum.
#include <climits>
#include <fstream>
#include <iostream>
#include <new>
#include <string>
#include <vector>

// The remainder test is done in double precision because, unlike the integer
// remainder, a division of doubles vectorises. It is exact: for 1 <= c < x <
// 2^31 both operands are exact doubles; a quotient x / c that is not whole
// lies at least 1/c from every whole number, while rounding moves it by at
// most (x / c) * 2^-53 < 1/c, so the rounded quotient is whole exactly when c
// divides x. Where the C library can choose at load time (glibc), an AVX2
// build of hh is picked on processors that have it, the plain one elsewhere.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__GLIBC__)
__attribute__((target_clones("avx2", "default")))
#endif
int hh(int x) {
    int r = 1;
    long long s = 0;  // the divisors below an Integer can add up to four times INT_MAX
    double d = x;
    for (int c = 1; c < x; c++) {
        double q = d / c;
        if (q == (int)q) s += c;
    }
    if (s != x) r = 0;
    return r;
}

int main() {
    std::ifstream fi("TULK.INP");
    std::ofstream fo("TULK.OUT");
    auto fail = [](const char* file, const std::string& what) {
        std::cerr << "TULK: " << file << ": " << what << '\n';
        return 1;
    };
    if (!fi) return fail("TULK.INP", "cannot be opened");
    if (!fo) return fail("TULK.OUT", "cannot be created");

    // Reads one needed number into v; returns what is wrong with it, or null.
    // A failed extraction leaves 0 or a clamped bound in v, never a value read.
    auto get = [&fi](int& v) -> const char* {
        if ((fi >> std::ws).eof() && !fi.bad()) return "is missing";
        if (fi >> v) return nullptr;
        if (fi.bad()) return "cannot be read";
        return v == INT_MAX || v == INT_MIN ? "is outside the 32-bit range" : "is not an integer";
    };

    int n;
    if (const char* e = get(n)) return fail("TULK.INP", std::string("the count ") + e);

    // The list grows as values are read: a count is no promise that they exist.
    std::vector<int> a;
    try {
        for (int i = 0; i < n; i++) {
            int x;
            if (const char* e = get(x))
                return fail("TULK.INP", "value " + std::to_string(i + 1) + " of " + std::to_string(n) + " " + e);
            a.push_back(x);
        }
    } catch (const std::bad_alloc&) {
        return fail("TULK.INP", "too many values to hold in memory");
    }

    for (int x : a)
        if (hh(x)) {
            fo << x << std::endl;
            if (!fo) return fail("TULK.OUT", "cannot be written");
        }
    fi.close();
    fo.close();
    if (!fo) return fail("TULK.OUT", "cannot be written");
    return 0;
}
