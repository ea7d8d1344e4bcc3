// velmo: writes YES to velmo.out when no integer from 2 up to the square root
// of the number in velmo.inp divides it, and NO when one does.
#include <cerrno>
#include <climits>
#include <fstream>
#include <iostream>
#include <string>

int main() {
    // The message for bad input at the line of the number, found only then
    // by reading the file again up to it with a count of the line ends in the
    // white space before it. A line ends at LF (CR LF counts once, a lone CR
    // not at all); one at the very end of the file starts no new line. A
    // token that is not an integer is shown up to the next white space: at
    // most 20 bytes, each outside ! to ~ as \xHH.
    auto bad = [](const std::string& what, bool token) {
        std::ifstream g("velmo.inp");
        auto space = [](int c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
        int line = 1, last = 0;
        while (space(g.peek()))
            if ((last = g.get()) == '\n') line++;
        if (g.peek() == EOF && last == '\n') line--;
        std::string m = "velmo:velmo.inp:" + std::to_string(line) + ": " + what;
        if (token) {
            m += ": \"";
            int n = 0;
            for (int c; n <= 20 && (c = g.get()) != EOF && !space(c); n++)
                if (n == 20) m += "...";
                else if (c > ' ' && c < 127) m += (char)c;
                else m += {'\\', 'x', "0123456789ABCDEF"[c >> 4], "0123456789ABCDEF"[c & 15]};
            m += '"';
        }
        return m;
    };

    std::ifstream fi("velmo.inp");
    int N;
    std::string e;  // the message for bad input, if any
    // A folder opens for reading where the system allows it, and its first
    // read fails with EISDIR, which some C++ libraries (libc++) report as the
    // end of the file.
    errno = 0;
    if (!fi || (fi.peek() == EOF && errno == EISDIR)) e = "velmo: velmo.inp: cannot be opened";
    else if ((fi >> std::ws).eof() && !fi.bad()) e = bad("the number is missing", false);
    else if (!(fi >> N))
        e = fi.bad()                      ? "velmo: velmo.inp: the number cannot be read"
            : N == INT_MAX || N == INT_MIN ? bad("the number is outside the 32-bit range", false)
                                           : bad("the number is not an integer", true);
    fi.close();

    // Created even for bad input, so that no earlier verdict survives.
    std::ofstream fo("velmo.out");
    if (!e.empty()) {
        std::cerr << e << '\n';
        return 1;
    }
    if (!fo) {
        std::cerr << "velmo: velmo.out: cannot be created\n";
        return 1;
    }

    int f = 0;
    // i * i in 64 bits: 46341 squared already passes INT_MAX
    for (int i = 2; (long long)i * i <= N; i++)
        if (N % i == 0) {
            f = 1;
            break;
        }
    fo << (f ? "NO" : "YES");
    fo.close();
    if (!fo) {
        std::cerr << "velmo: velmo.out: cannot be written\n";
        return 1;
    }
    return 0;
}
