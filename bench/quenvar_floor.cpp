// The floor under quenvar's running time: writes the lines of floor.inp, a
// copy of a finished quenvar's output, again, to floor.out, with one write
// call each, as the flush after every line makes quenvar do.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main() {
    std::ifstream in("floor.inp", std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    int fd = open("floor.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!in || fd < 0) {
        std::perror("quenvar_floor");
        return 1;
    }
    for (size_t at = 0, end; at < text.size(); at = end) {
        end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        if (write(fd, text.data() + at, end - at) != (ssize_t)(end - at)) {
            std::perror("quenvar_floor: floor.out");
            return 1;
        }
    }
    return close(fd) == 0 ? 0 : 1;
}
