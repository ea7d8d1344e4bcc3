// velmo: writes YES to velmo.out when no integer from 2 up to the square root
// of the number in velmo.inp divides it, and NO when one does.
#include <climits>
#include <filesystem>
#include <fstream>
#include <iostream>

int main() {
    std::ifstream fi("velmo.inp");
    int N;
    const char* e = nullptr;  // what is wrong with the input, if anything
    // A folder opens for reading where the system allows it, and with some
    // C++ libraries (libc++) its failed reads look like the end of the file.
    std::error_code ec;
    if (!fi || std::filesystem::is_directory("velmo.inp", ec)) e = "cannot be opened";
    else if ((fi >> std::ws).eof() && !fi.bad()) e = "the number is missing";
    else if (!(fi >> N))
        e = fi.bad()                      ? "the number cannot be read"
            : N == INT_MAX || N == INT_MIN ? "the number is outside the 32-bit range"
                                           : "the number is not an integer";
    fi.close();

    // Created even for bad input, so that no earlier verdict survives.
    std::ofstream fo("velmo.out");
    if (e) {
        std::cerr << "velmo: velmo.inp: " << e << '\n';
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
