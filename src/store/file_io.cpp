#include "store/file_io.hpp"

#include "platform/run_failure.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace store {

void fileFailure(std::string_view what, const std::filesystem::path& file) {
    throw platform::RunFailure(std::string(what) + " " + file.string() + ": " +
                               std::strerror(errno));
}

void writeAt(int fd, std::string_view bytes, off_t offset, const std::filesystem::path& file) {
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fileFailure("cannot write", file);
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += n;
    }
}

std::filesystem::path followLinks(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    fs::path file = path;
    std::error_code error;
    for (int hops = 0; hops < 8 && fs::is_symlink(file, error); ++hops) {
        const auto target = fs::read_symlink(file, error);
        if (error) break;
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return file;
}

std::string readWholeFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fileFailure("cannot open", file);
    std::string bytes;
    char chunk[8192];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int reason = errno;
            ::close(fd);
            errno = reason;
            fileFailure("cannot read", file);
        }
        if (got == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

} // namespace store
