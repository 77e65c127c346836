#include "store/atomic_file.hpp"

#include "platform/run_failure.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace store {

using platform::RunFailure;

namespace {

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& file) {
    throw RunFailure(what + " " + file.string() + ": " + std::strerror(errno));
}

void writeAll(int fd, std::string_view bytes, const std::filesystem::path& file) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail("cannot write", file);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

} // namespace

std::string readWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) fail("cannot open", file);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) fail("cannot read", file);
    return std::move(bytes).str();
}

void replaceFile(const std::filesystem::path& link, std::string_view bytes) {
    // A book file kept elsewhere through a symbolic link is replaced where it is, link and all.
    std::filesystem::path file = link;
    std::error_code error;
    for (int hops = 0; hops < 8 && std::filesystem::is_symlink(file, error); ++hops) {
        const auto target = std::filesystem::read_symlink(file, error);
        if (error) break;
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    // Renaming would replace a file the user made read-only; writing it in place would fail.
    if (::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), W_OK) != 0)
        fail("cannot write the read-only file", file);
    std::string temp = (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) fail("cannot create a temporary file for", file);
    try {
        // mkstemp makes the file private; a data file is as readable as any other the user writes.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
        writeAll(fd, bytes, file);
        if (::fsync(fd) != 0) fail("cannot flush", file);
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    if (::close(fd) != 0) {
        ::unlink(temp.c_str());
        fail("cannot close", file);
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        fail("cannot replace", file);
    }
    // The rename itself must reach the disk too.
    const std::string dir = file.parent_path().empty() ? "." : file.parent_path().string();
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

KeptCopy::KeptCopy(std::filesystem::path file) : file_(std::move(file)) {
    const auto kept = file_.parent_path() / ("." + file_.filename().string() + ".kept");
    ::unlink(kept.c_str());
    if (::link(file_.c_str(), kept.c_str()) == 0) kept_ = kept;
}

KeptCopy::~KeptCopy() {
    if (!kept_.empty()) ::unlink(kept_.c_str());
}

void KeptCopy::restore() {
    if (!kept_.empty() && ::rename(kept_.c_str(), file_.c_str()) == 0) kept_.clear();
}

} // namespace store
