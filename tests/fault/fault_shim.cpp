// An LD_PRELOAD library that makes one file operation of a program go wrong, to show that no
// instant of a save can damage the book. It counts the calls below; at call number
// KARDELLO_FAULT_AT it fails that call with EIO (KARDELLO_FAULT_MODE=fail) or kills the process
// (kill; a write is cut in half first, as a power loss may). Two modes count only the writes of
// the record file's bytes (to kdl.kdl or its temporary .kdl.kdl.new): at write number
// KARDELLO_FAULT_AT, tear writes half its bytes and kills the process, as a power loss tears a
// write; full writes half its bytes and returns, and from then on every write fails with ENOSPC,
// as on a disk that has filled up. With KARDELLO_FAULT_COUNT=FILE it writes the number of calls it
// saw and the number of record file writes to FILE at exit. Mode dirfail counts only the fsyncs
// of directories and fails number KARDELLO_FAULT_AT with EIO. With KARDELLO_FAULT_LOG=FILE it
// writes one line per write, fsync, rename and removal that succeeded to FILE, in their order, by
// file name and the folder it is in ("write kdl.kdl DIR", "fsync .Udat.kdl.new DIR",
// "rename .Udat.kdl.new Udat.kdl DIR", "unlink .kardello-commit DIR"), and an fsync of a
// directory as "dirsync DIR", for a test to check that nothing is made visible before what it
// counts on is on the disk. With KARDELLO_FAULT_HOLD=NAME and KARDELLO_FAULT_HELD=FILE, the first
// open of a file named NAME makes FILE and waits until FILE is removed, so that a test can change
// the folder while a save is half-way. A syncfs through a file of DIR is logged as "syncfs DIR".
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
#include <time.h>
#include <unistd.h>

namespace {

long calls;
long recordWrites;
long faultAt = -1;
bool killing;
bool tearing;
bool filling;
bool diskFull;
bool failingDirectories;
long directorySyncs;
int logFd = -1;
const char* holdAt;
const char* heldFile;

} // namespace

#define NEXT(name) (reinterpret_cast<decltype(&name)>(dlsym(RTLD_NEXT, #name)))

static const char* baseName(const char* path) {
    const char* slash = strrchr(path, '/');
    return slash == nullptr ? path : slash + 1;
}

// The path of the file fd is open on, into `path`.
static const char* pathOf(int fd, char (&path)[4096]) {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    path[n > 0 ? n : 0] = '\0';
    return path;
}

// The name of the file fd is open on, into `path`.
static const char* fileName(int fd, char (&path)[4096]) {
    return baseName(pathOf(fd, path));
}

// The folder that holds `path`, with its links resolved, into `dir`.
static const char* folderOf(const char* path, char (&dir)[4096]) {
    char parent[4096];
    snprintf(parent, sizeof parent, "%s", path);
    char* slash = strrchr(parent, '/');
    if (slash == nullptr)
        snprintf(parent, sizeof parent, ".");
    else
        *(slash == parent ? slash + 1 : slash) = '\0';
    if (realpath(parent, dir) == nullptr) snprintf(dir, sizeof dir, "%s", parent);
    return dir;
}

static void logLine(const char* call, const char* first, const char* second = nullptr,
                    const char* third = nullptr) {
    if (logFd < 0) return;
    char line[8192];
    const int n = snprintf(line, sizeof line, "%s %s%s%s%s%s\n", call, first, second ? " " : "",
                           second ? second : "", third ? " " : "", third ? third : "");
    if (n > 0 && static_cast<size_t>(n) < sizeof line)
        NEXT(write)(logFd, line, static_cast<size_t>(n));
}

static void logFileCall(const char* call, int fd) {
    if (logFd < 0) return;
    char path[4096], dir[4096];
    pathOf(fd, path);
    logLine(call, baseName(path), folderOf(path, dir));
}

static void logPathCall(const char* call, const char* path, const char* to = nullptr) {
    if (logFd < 0) return;
    char dir[4096];
    const char* name = baseName(path);
    folderOf(to ? to : path, dir);
    if (to)
        logLine(call, name, baseName(to), dir);
    else
        logLine(call, name, dir);
}

static bool isDirectory(int fd) {
    struct stat st {};
    return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

// At the first open of the file named holdAt: waits while heldFile is there.
static void waitIfHeld(const char* path) {
    if (holdAt == nullptr || heldFile == nullptr || strcmp(baseName(path), holdAt) != 0) return;
    holdAt = nullptr;
    const int fd = NEXT(open)(heldFile, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) NEXT(close)(fd);
    const timespec pause{0, 10 * 1000 * 1000};
    while (access(heldFile, F_OK) == 0)
        nanosleep(&pause, nullptr);
}

__attribute__((constructor)) static void setUp() {
    const char* at = getenv("KARDELLO_FAULT_AT");
    const char* mode = getenv("KARDELLO_FAULT_MODE");
    if (at != nullptr) faultAt = atol(at);
    killing = mode != nullptr && strcmp(mode, "kill") == 0;
    tearing = mode != nullptr && strcmp(mode, "tear") == 0;
    filling = mode != nullptr && strcmp(mode, "full") == 0;
    failingDirectories = mode != nullptr && strcmp(mode, "dirfail") == 0;
    holdAt = getenv("KARDELLO_FAULT_HOLD");
    heldFile = getenv("KARDELLO_FAULT_HELD");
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
    // They strike at a write of the record file, or at a directory's fsync.
    if (tearing || filling || failingDirectories) return false;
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
    waitIfHeld(path);
    return NEXT(open)(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = (flags & O_CREAT) ? va_arg(args, mode_t) : 0u;
    va_end(args);
    if (strikes()) return -1;
    waitIfHeld(path);
    return NEXT(open64)(path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = (flags & O_CREAT) ? va_arg(args, mode_t) : 0u;
    va_end(args);
    if (strikes()) return -1;
    waitIfHeld(path);
    return NEXT(openat)(dir, path, flags, mode);
}

// Whether fd is open on the record file or on its temporary.
static bool holdsRecords(int fd) {
    char path[4096];
    const char* name = fileName(fd, path);
    return strcmp(name, "kdl.kdl") == 0 || strcmp(name, ".kdl.kdl.new") == 0;
}

static ssize_t writeSome(int fd, const void* data, size_t size, off_t offset, bool positioned) {
    const ssize_t written =
        positioned ? NEXT(pwrite64)(fd, data, size, offset) : NEXT(write)(fd, data, size);
    if (written > 0) logFileCall("write", fd);
    return written;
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
    const bool directory = isDirectory(fd);
    if (directory && failingDirectories && ++directorySyncs == faultAt) {
        errno = EIO;
        return -1;
    }
    const int synced = NEXT(fsync)(fd);
    if (synced == 0 && directory) {
        char path[4096];
        logLine("dirsync", pathOf(fd, path));
    } else if (synced == 0) {
        logFileCall("fsync", fd);
    }
    return synced;
}

int syncfs(int fd) {
    if (strikes()) return -1;
    const int synced = NEXT(syncfs)(fd);
    if (synced == 0) {
        char path[4096];
        logLine("syncfs", pathOf(fd, path));
    }
    return synced;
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
    const int renamed = NEXT(rename)(from, to);
    if (renamed == 0) logPathCall("rename", from, to);
    return renamed;
}

int unlink(const char* path) {
    if (strikes()) return -1;
    const int removed = NEXT(unlink)(path);
    if (removed == 0) logPathCall("unlink", path);
    return removed;
}

int fchmod(int fd, mode_t mode) {
    if (strikes()) return -1;
    return NEXT(fchmod)(fd, mode);
}

} // extern "C"
