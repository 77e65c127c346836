// An LD_PRELOAD library that makes one file operation of a program go wrong, to show that no
// instant of a save can damage the book. It counts the calls below; at call number
// KARDELLO_FAULT_AT it fails that call with EIO (KARDELLO_FAULT_MODE=fail) or kills the process
// (kill; a write is cut in half first, as a power loss may). With KARDELLO_FAULT_COUNT=FILE it
// writes the number of calls it saw to FILE at exit.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

long calls;
long faultAt = -1;
bool killing;

} // namespace

__attribute__((constructor)) static void setUp() {
    const char* at = getenv("KARDELLO_FAULT_AT");
    const char* mode = getenv("KARDELLO_FAULT_MODE");
    if (at != nullptr) faultAt = atol(at);
    killing = mode != nullptr && strcmp(mode, "kill") == 0;
}

__attribute__((destructor)) static void report() {
    const char* file = getenv("KARDELLO_FAULT_COUNT");
    if (file == nullptr) return;
    FILE* out = fopen(file, "w");
    if (out == nullptr) return;
    fprintf(out, "%ld\n", calls);
    fclose(out);
}

// True when this call is the one to fail; kills the process instead when killing.
static bool strikes() {
    if (++calls != faultAt) return false;
    if (killing) raise(SIGKILL);
    errno = EIO;
    return true;
}

#define NEXT(name) (reinterpret_cast<decltype(&name)>(dlsym(RTLD_NEXT, #name)))

extern "C" {

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = (flags & O_CREAT) ? va_arg(args, mode_t) : 0u;
    va_end(args);
    if (strikes()) return -1;
    return NEXT(open)(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = (flags & O_CREAT) ? va_arg(args, mode_t) : 0u;
    va_end(args);
    if (strikes()) return -1;
    return NEXT(open64)(path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = (flags & O_CREAT) ? va_arg(args, mode_t) : 0u;
    va_end(args);
    if (strikes()) return -1;
    return NEXT(openat)(dir, path, flags, mode);
}

// A write that the kill cuts: half the bytes reach the file.
static ssize_t cutShort(int fd, const void* data, size_t size, off_t offset, bool positioned) {
    if (positioned)
        NEXT(pwrite64)(fd, data, size / 2, offset);
    else
        NEXT(write)(fd, data, size / 2);
    raise(SIGKILL);
    return -1;
}

ssize_t write(int fd, const void* data, size_t size) {
    if (calls + 1 == faultAt && killing) return ++calls, cutShort(fd, data, size, 0, false);
    if (strikes()) return -1;
    return NEXT(write)(fd, data, size);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset) {
    if (calls + 1 == faultAt && killing) return ++calls, cutShort(fd, data, size, offset, true);
    if (strikes()) return -1;
    return NEXT(pwrite64)(fd, data, size, offset);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
    return pwrite64(fd, data, size, offset);
}

int fsync(int fd) {
    if (strikes()) return -1;
    return NEXT(fsync)(fd);
}

int close(int fd) {
    if (strikes()) {
        NEXT(close)(fd); // a failed close still releases the descriptor
        return -1;
    }
    return NEXT(close)(fd);
}

int rename(const char* from, const char* to) {
    if (strikes()) return -1;
    return NEXT(rename)(from, to);
}

int unlink(const char* path) {
    if (strikes()) return -1;
    return NEXT(unlink)(path);
}

int fchmod(int fd, mode_t mode) {
    if (strikes()) return -1;
    return NEXT(fchmod)(fd, mode);
}

} // extern "C"
