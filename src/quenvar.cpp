// quenvar: counts how often each value of quenvar.inp occurs and writes to
// quenvar.out every value seen more than once, with its count, in ascending
// order of value; or the lone 0 when no value repeats.
#include <fstream>
#include <iostream>
#include <string>

int main() {
    std::ifstream fi("quenvar.inp");
    std::ofstream fo("quenvar.out");
    auto fail = [](const char* file, const std::string& what) {
        std::cerr << "quenvar: " << file << ": " << what << '\n';
        return 1;
    };
    if (!fi) return fail("quenvar.inp", "cannot be opened");
    if (!fo) return fail("quenvar.out", "cannot be created");

    // The count table holds one counter per value 0..100000000. Static storage
    // starts out zeroed, and the system backs its pages only when they are
    // first touched, so the table is never cleared by hand: a run that counts
    // three values costs three pages, not 400 MB of stores.
    static int a[100000001];
    bool f = false;
    int m = 0;

    // The input is read in blocks and its numbers taken apart here, several
    // times faster than formatted extraction and accepting the same text:
    // blanks, tabs, line feeds, vertical tabs, form feeds and carriage
    // returns are skipped, then an optional sign and at least one digit are
    // read, up to the first character that is not a digit, which is left for
    // the next number. Anything that does not fit the 32-bit range fails.
    static char blk[1 << 16];
    std::streamsize len = 0, pos = 0;
    auto peek = [&]() -> int {  // the next character, or -1 at the end of the file
        if (pos == len) {
            fi.read(blk, sizeof blk);
            len = fi.gcount();
            pos = 0;
            if (len == 0) return -1;
        }
        return (unsigned char)blk[pos];
    };
    // Reads one needed number into x; returns what is wrong with it, or null.
    auto get = [&](int& x) -> const char* {
        int c = peek();
        while (c == ' ' || (c >= '\t' && c <= '\r')) pos++, c = peek();
        if (c < 0) return fi.bad() ? "cannot be read" : "is missing";
        bool neg = c == '-';
        if (c == '-' || c == '+') pos++, c = peek();
        if (c < '0' || c > '9') return fi.bad() ? "cannot be read" : "is not an integer";
        long long v = 0;  // stops growing just past the range, however many digits follow
        for (; c >= '0' && c <= '9'; pos++, c = peek())
            if (v <= 2147483648LL) v = v * 10 + (c - '0');
        if (fi.bad()) return "cannot be read";
        if (neg) v = -v;
        if (v < -2147483648LL || v > 2147483647LL) return "is outside the 32-bit range";
        x = (int)v;
        return nullptr;
    };

    int n;
    if (const char* e = get(n)) return fail("quenvar.inp", std::string("the count ") + e);
    auto at = [&n](int i) { return "value " + std::to_string(i + 1) + " of " + std::to_string(n) + " "; };

    // Values are read a block at a time and only then counted: each count
    // lands on a random line of a 400 MB table, and a tight loop of counts
    // lets the processor wait for many of those lines at once.
    const int B = 4096;
    int buf[B];
    for (int i = 0; i < n;) {
        int k = 0;
        for (; k < B && i < n; k++, i++) {
            int x;
            if (const char* e = get(x)) return fail("quenvar.inp", at(i) + e);
            if (x < 0 || x > 100000000)
                return fail("quenvar.inp", at(i) + "is " + std::to_string(x) + ", outside 0..100000000");
            if (x > m) m = x;
            buf[k] = x;
        }
        for (int j = 0; j < k; j++) a[buf[j]]++;
    }
    fi.close();

    for (int v = 0; v <= m; v++)
        if (a[v] > 1) {
            fo << v << ' ' << a[v] << std::endl;
            if (!fo) return fail("quenvar.out", "cannot be written");
            f = true;
        }
    if (!f) fo << 0;
    fo.close();
    if (!fo) return fail("quenvar.out", "cannot be written");
    return 0;
}
