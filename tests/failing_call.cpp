// Preloaded into a program (LD_PRELOAD), makes one of its reads or closes
// fail once. FAILING_CALL names the call: "read", which counts read() and
// fread() alike, or "fclose"; FAILING_NUMBER which one, counting from 1;
// FAILING_ERRNO its errno (EINTR unless set, as for a read that a signal
// interrupted); with FAILING_EVERY set to N, that call and every Nth one
// after it, without end, as where signals keep coming. A failed read gives
// -1, or 0 bytes for fread; a failed fclose gives EOF and leaves the file
// open. With FAILING_BYTES, the reads
// instead give that many bytes in all, a read that would pass them cut
// short there, and every read after them fails, as on a bad sector.
//
// libstdc++ reads its files with read(), and tries an interrupted one again
// itself, but leaves EINTR in errno; libc++ reads with fread(), whose own
// reads glibc makes inside itself where no preload reaches, and reports a
// failed one as the end of the file. Both close a file with fclose().
// It defines read and fread itself, which the C library's fortified
// headers define inline: it takes the plain ones.
#undef _FORTIFY_SOURCE

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long setting(const char* name, long otherwise) {
    const char* value = std::getenv(name);
    return value ? std::atol(value) : otherwise;
}
// the bytes that reads give before they fail, where FAILING_BYTES is set; else -1
long bytes() {
    static const long n = setting("FAILING_BYTES", -1);
    return n;
}
long given = 0;  // the bytes that reads have given

// the errno for this call of the kind named, where it is the one to fail; else 0
int fails(const char* call) {
    static long calls = 0;
    static const char* const which = std::getenv("FAILING_CALL") ? std::getenv("FAILING_CALL") : "";
    static const long number = setting("FAILING_NUMBER", 1), error = setting("FAILING_ERRNO", 4),  // EINTR
        every = setting("FAILING_EVERY", 0);
    if (std::strcmp(call, which) != 0) return 0;
    if (bytes() >= 0) return given == bytes() ? (int)error : 0;
    ++calls;
    const bool failing = calls == number || (every > 0 && calls > number && (calls - number) % every == 0);
    return failing ? (int)error : 0;
}

// how many of n bytes a read may give, where FAILING_BYTES cuts them short
size_t allowed(size_t n) { return bytes() < 0 ? n : std::min(n, (size_t)(bytes() - given)); }

template <class F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" ssize_t read(int fd, void* buf, size_t n) {
    static const auto next = real<ssize_t (*)(int, void*, size_t)>("read");
    if (int e = fails("read")) {
        errno = e;
        return -1;
    }
    ssize_t got = next(fd, buf, allowed(n));
    if (got > 0) given += got;
    return got;
}

extern "C" size_t fread(void* buf, size_t size, size_t n, FILE* f) {
    static const auto next = real<size_t (*)(void*, size_t, size_t, FILE*)>("fread");
    if (int e = fails("read")) {
        errno = e;
        return 0;
    }
    // libc++ reads bytes (size 1); a cut falls between whole items
    size_t items = size == 0 ? n : allowed(size * n) / size;
    size_t got = next(buf, size, items, f);
    given += (long)(got * size);
    return got;
}

extern "C" int fclose(FILE* f) {
    static const auto next = real<int (*)(FILE*)>("fclose");
    if (int e = fails("fclose")) {
        errno = e;
        return EOF;
    }
    return next(f);
}
