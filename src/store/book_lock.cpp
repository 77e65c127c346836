#include "store/book_lock.hpp"

#include "platform/run_failure.hpp"
#include "store/commit.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace store {

namespace {

// The process holding a flock on the file open as fd, from /proc/locks; 0 when not told.
long lockHolder(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return 0;
    char device[64];
    std::snprintf(device, sizeof device, "%02x:%02x:%lu", major(st.st_dev), minor(st.st_dev),
                  static_cast<unsigned long>(st.st_ino));
    std::string locks;
    try {
        locks = readWholeFile("/proc/locks");
    } catch (const platform::RunFailure&) {
        return 0; // not told
    }
    // "1: FLOCK  ADVISORY  WRITE 4242 fe:00:10953293 0 EOF"
    for (std::size_t start = 0, end; start < locks.size(); start = end + 1) {
        end = std::min(locks.find('\n', start), locks.size());
        const std::string line = locks.substr(start, end - start);
        char kind[16], where[64];
        long pid = 0;
        if (std::sscanf(line.c_str(), "%*s %15s %*s %*s %ld %63s", kind, &pid, where) == 3 &&
            std::string_view(kind) == "FLOCK" && where == std::string_view(device) &&
            pid != ::getpid())
            return pid;
    }
    return 0;
}

} // namespace

BookLock::BookLock(const std::filesystem::path& dir) {
    fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
        throw BookInUse("cannot open the book's directory " + dir.string() + ": " +
                        std::strerror(errno));
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
    const int reason = errno;
    const long holder = reason == EWOULDBLOCK ? lockHolder(fd_) : 0;
    ::close(fd_);
    if (reason != EWOULDBLOCK)
        throw BookInUse("cannot lock the book in " + dir.string() + ": " + std::strerror(reason));
    throw BookInUse("the book in " + dir.string() + " is open in another Kardello" +
                    (holder > 0 ? " (process " + std::to_string(holder) + ")" : std::string()) +
                    "; end that one first");
}

BookLock::~BookLock() {
    if (fd_ >= 0) ::close(fd_);
}

} // namespace store
