#include "store/book_lock.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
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
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string number, kind, advisory, access, where;
        long pid = 0;
        if (fields >> number >> kind >> advisory >> access >> pid >> where && kind == "FLOCK" &&
            where == device && pid != ::getpid())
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
