// The perfect-number filter with the plain integer remainder in its divisor
// loop: the yardstick that TULK's divisor loop is measured against.
#include <fstream>
#include <vector>

int hh(int x) {
    long long s = 0;
    for (int c = 1; c < x; c++)
        if (x % c == 0) s += c;
    return s == x;
}

int main() {
    std::ifstream fi("TULK.INP");
    std::ofstream fo("TULK.OUT");
    int n = 0;
    fi >> n;
    std::vector<int> a;
    for (int i = 0, x; i < n && fi >> x; i++) a.push_back(x);
    for (int x : a)
        if (hh(x)) fo << x << std::endl;
    return 0;
}
