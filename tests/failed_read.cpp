// Preloaded into a program (LD_PRELOAD), makes one of its reads fail: -1, or
// 0 bytes for fread, with errno FAILED_READ_ERRNO (EINTR unless set, as for
// a read that a signal interrupted). FAILED_READ names which call, counting
// from 1 (the first by default). libstdc++ reads its files with read(), and
// tries an interrupted one again itself, but leaves EINTR in errno; libc++
// reads with fread(), whose own reads glibc makes inside itself where no
// preload reaches, and reports a failed one as the end of the file.
// It defines read and fread itself, which the C library's fortified
// headers define inline: it takes the plain ones.
#undef _FORTIFY_SOURCE

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// the errno for the call that is to fail, or 0 for every other call
int fails_with() {
    static long calls = 0;
    auto number = [](const char* name, long otherwise) {
        const char* n = std::getenv(name);
        return n ? std::atol(n) : otherwise;
    };
    static const long which = number("FAILED_READ", 1), error = number("FAILED_READ_ERRNO", EINTR);
    return ++calls == which ? (int)error : 0;
}

template <class F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" ssize_t read(int fd, void* buf, size_t n) {
    static const auto next = real<ssize_t (*)(int, void*, size_t)>("read");
    if (int e = fails_with()) {
        errno = e;
        return -1;
    }
    return next(fd, buf, n);
}

extern "C" size_t fread(void* buf, size_t size, size_t n, FILE* f) {
    static const auto next = real<size_t (*)(void*, size_t, size_t, FILE*)>("fread");
    if (int e = fails_with()) {
        errno = e;
        return 0;
    }
    return next(buf, size, n, f);
}
