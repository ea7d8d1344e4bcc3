// Preloaded into a program (LD_PRELOAD), makes one of its reads fail as a
// read that a signal interrupted does: -1, or 0 bytes for fread, with errno
// EINTR. INTERRUPTED_READ names which call, counting from 1 (the first by
// default). libstdc++ reads its files with read(), and tries an interrupted
// one again itself, but leaves EINTR in errno; libc++ reads with fread(),
// whose own reads glibc makes inside itself where no preload reaches, and
// reports an interrupted one as the end of the file.
// It defines read and fread itself, which the C library's fortified
// headers define inline: it takes the plain ones.
#undef _FORTIFY_SOURCE

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// true for the call that is to be interrupted
bool interrupt_this_one() {
    static long calls = 0;
    static const long which = [] {
        const char* n = std::getenv("INTERRUPTED_READ");
        return n ? std::atol(n) : 1L;
    }();
    return ++calls == which;
}

template <class F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" ssize_t read(int fd, void* buf, size_t n) {
    static const auto next = real<ssize_t (*)(int, void*, size_t)>("read");
    if (interrupt_this_one()) {
        errno = EINTR;
        return -1;
    }
    return next(fd, buf, n);
}

extern "C" size_t fread(void* buf, size_t size, size_t n, FILE* f) {
    static const auto next = real<size_t (*)(void*, size_t, size_t, FILE*)>("fread");
    if (interrupt_this_one()) {
        errno = EINTR;
        return 0;
    }
    return next(buf, size, n, f);
}
