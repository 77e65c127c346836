#include "store/atomic_file.hpp"

#include "store/file_io.hpp"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace store {

std::string readWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) fileFailure("cannot open", file);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) fileFailure("cannot read", file);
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
        fileFailure("cannot write the read-only file", file);
    std::string temp = (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) fileFailure("cannot create a temporary file for", file);
    try {
        // mkstemp makes the file private; a data file is as readable as any other the user writes.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
        writeAt(fd, bytes, 0, file);
        if (::fsync(fd) != 0) fileFailure("cannot flush", file);
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    const auto dropTemporaryAndFail = [&](std::string_view what) {
        const int reason = errno;
        ::unlink(temp.c_str());
        errno = reason;
        fileFailure(what, file);
    };
    if (::close(fd) != 0) dropTemporaryAndFail("cannot close");
    if (::rename(temp.c_str(), file.c_str()) != 0) dropTemporaryAndFail("cannot replace");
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
