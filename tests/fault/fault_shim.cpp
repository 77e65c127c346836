// An LD_PRELOAD library that makes one file operation of a program go wrong, to show that no
// instant of a save can damage the book. It counts the calls below; at call number
// KARDELLO_FAULT_AT it fails that call with EIO (KARDELLO_FAULT_MODE=fail) or kills the process
// (kill; a write is cut in half first, as a power loss may). Two modes count only the writes of
// the record file's bytes (to kdl.kdl or its temporary .kdl.kdl.new): at write number
// KARDELLO_FAULT_AT, tear writes half its bytes and kills the process, as a power loss tears a
// write; full writes half its bytes and returns, and from then on every write fails with ENOSPC,
// as on a disk that has filled up. With KARDELLO_FAULT_COUNT=FILE it writes the number of calls it
// saw and the number of record file writes to FILE at exit. With KARDELLO_FAULT_LOG=FILE it
// writes one line per write, fsync and rename to FILE, in their order ("write kdl.kdl",
// "fsync .Udat.kdl.new", "rename .Udat.kdl.new Udat.kdl", by file name), for a test to check
// that nothing is made visible before what it counts on is on the disk.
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
long recordWrites;
long faultAt = -1;
bool killing;
bool tearing;
bool filling;
bool diskFull;
int logFd = -1;

} // namespace

#define NEXT(name) (reinterpret_cast<decltype(&name)>(dlsym(RTLD_NEXT, #name)))

static const char* baseName(const char* path) {
    const char* slash = strrchr(path, '/');
    return slash == nullptr ? path : slash + 1;
}

// The name of the file fd is open on, into `path`.
static const char* fileName(int fd, char (&path)[4096]) {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    path[n > 0 ? n : 0] = '\0';
    return baseName(path);
}

static void logCall(const char* call, const char* name, const char* other = nullptr) {
    if (logFd < 0) return;
    char line[1024];
    const int n = snprintf(line, sizeof line, "%s %s%s%s\n", call, name, other ? " " : "",
                           other ? other : "");
    if (n > 0) NEXT(write)(logFd, line, static_cast<size_t>(n));
}

static void logFileCall(const char* call, int fd) {
    if (logFd < 0) return;
    char path[4096];
    logCall(call, fileName(fd, path));
}

__attribute__((constructor)) static void setUp() {
    const char* at = getenv("KARDELLO_FAULT_AT");
    const char* mode = getenv("KARDELLO_FAULT_MODE");
    if (at != nullptr) faultAt = atol(at);
    killing = mode != nullptr && strcmp(mode, "kill") == 0;
    tearing = mode != nullptr && strcmp(mode, "tear") == 0;
    filling = mode != nullptr && strcmp(mode, "full") == 0;
    if (const char* log = getenv("KARDELLO_FAULT_LOG"))
        logFd = NEXT(open)(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
}

__attribute__((destructor)) static void report() {
    const char* file = getenv("KARDELLO_FAULT_COUNT");
    if (file == nullptr) return;
    FILE* out = fopen(file, "w");
    if (out == nullptr) return;
    fprintf(out, "%ld %ld\n", calls, recordWrites);
    fclose(out);
}

// True when this call is the one to fail; kills the process instead when killing.
static bool strikes() {
    if (tearing || filling) return false; // they strike at a write of the record file
    if (++calls != faultAt) return false;
    if (killing) raise(SIGKILL);
    errno = EIO;
    return true;
}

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

// Whether fd is open on the record file or on its temporary.
static bool holdsRecords(int fd) {
    char path[4096];
    const char* name = fileName(fd, path);
    return strcmp(name, "kdl.kdl") == 0 || strcmp(name, ".kdl.kdl.new") == 0;
}

static ssize_t writeSome(int fd, const void* data, size_t size, off_t offset, bool positioned) {
    return positioned ? NEXT(pwrite64)(fd, data, size, offset) : NEXT(write)(fd, data, size);
}

// A write that goes wrong: half the bytes reach the file, then the process is killed, or (full)
// the write returns short and every later one fails.
static ssize_t cutShort(int fd, const void* data, size_t size, off_t offset, bool positioned) {
    const ssize_t written = writeSome(fd, data, size / 2, offset, positioned);
    if (!filling) raise(SIGKILL);
    diskFull = true;
    return written;
}

static ssize_t anyWrite(int fd, const void* data, size_t size, off_t offset, bool positioned) {
    if (diskFull) {
        errno = ENOSPC;
        return -1;
    }
    const bool ofRecords = holdsRecords(fd);
    if (ofRecords) ++recordWrites;
    if (tearing || filling)
        return ofRecords && recordWrites == faultAt ? cutShort(fd, data, size, offset, positioned)
                                                    : writeSome(fd, data, size, offset, positioned);
    if (calls + 1 == faultAt && killing)
        return ++calls, cutShort(fd, data, size, offset, positioned);
    if (strikes()) return -1;
    logFileCall("write", fd);
    return writeSome(fd, data, size, offset, positioned);
}

ssize_t write(int fd, const void* data, size_t size) {
    return anyWrite(fd, data, size, 0, false);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset) {
    return anyWrite(fd, data, size, offset, true);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
    return pwrite64(fd, data, size, offset);
}

int fsync(int fd) {
    if (strikes()) return -1;
    logFileCall("fsync", fd);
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
    logCall("rename", baseName(from), baseName(to));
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
