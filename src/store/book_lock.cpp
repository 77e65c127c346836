#include "store/book_lock.hpp"

#include "platform/run_failure.hpp"
#include "store/book.hpp"
#include "store/commit.hpp"
#include "store/file_io.hpp"
#include "store/record_file.hpp"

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
    // Built to match the last but two field of a lock line: major 254, minor 0 and inode 10953293
    // give "fe:00:10953293".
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
        // A last line without a newline ends at the size of the text, which also ends the loop.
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

std::string shownFolder(const std::filesystem::path& folder) {
    std::error_code error;
    const auto real = std::filesystem::canonical(folder, error);
    return (error ? folder : real).string();
}

} // namespace

// Locks `folder` for the book in `dir`: the folder may be the book's own.
void BookLock::lock(const std::filesystem::path& folder, const std::filesystem::path& dir) {
    const bool own = folder == dir;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw BookInUse(std::string(own ? "cannot open the book's directory "
                                        : "cannot open the directory of the book's record file ") +
                        folder.string() + ": " + std::strerror(errno));
    hold(fd, "the book in " + dir.string() +
                 (own ? std::string() : " (its record file is in " + shownFolder(folder) + ")"));
}

// Locks the record file that `dir` leads to, where there is one: a folder that shares it by a
// hard link is the same book. A book without one yet is held by its folder.
void BookLock::lockRecordFile(const std::filesystem::path& dir) {
    const std::filesystem::path file = followLinks(dir / kRecordFile);
    struct stat st {};
    // What is no file is not opened (a device could answer an open); loading the book says it.
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return; // unreadable: loading the book says so
    hold(fd, "the book in " + dir.string() +
                 " (its record file is shared by a hard link with another folder's)");
}

// Takes the flock on `fd`, once for each file (the record file's folder may be the book's own),
// or throws BookInUse for `book`.
void BookLock::hold(int fd, const std::string& book) {
    struct stat st {};
    ::fstat(fd, &st);
    for (const int held : fds_) {
        struct stat other {};
        if (::fstat(held, &other) == 0 && other.st_dev == st.st_dev && other.st_ino == st.st_ino) {
            ::close(fd);
            return;
        }
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        fds_.push_back(fd);
        return;
    }
    const int reason = errno;
    const long holder = reason == EWOULDBLOCK ? lockHolder(fd) : 0;
    ::close(fd);
    if (reason != EWOULDBLOCK)
        throw BookInUse("cannot lock " + book + ": " + std::strerror(reason));
    throw BookInUse(book + " is open in another Kardello" +
                    (holder > 0 ? " (process " + std::to_string(holder) + ")" : std::string()) +
                    "; end that one first");
}

BookLock::BookLock(const std::filesystem::path& dir) {
    try {
        lock(dir, dir);
        lock(followLinks(dir / kRecordFile).parent_path(), dir);
        lockRecordFile(dir);
    } catch (...) {
        for (const int fd : fds_)
            ::close(fd);
        throw;
    }
}

BookLock::~BookLock() {
    for (const int fd : fds_)
        ::close(fd);
}

void loadToRead(Book& book, std::optional<BookLock>& lock) {
    try {
        lock.emplace(book.dir());
    } catch (const BookInUse&) {
        book.loadWithoutRecovery();
        return;
    }
    book.load();
}

} // namespace store
