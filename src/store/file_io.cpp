#include "store/file_io.hpp"

#include "platform/run_failure.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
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

// A relative target counts from the link's own folder. The limit of eight hops ends a ring of
// links; the path returned then may still be a link.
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
    const OpenFile open{::open(file.c_str(), O_RDONLY | O_CLOEXEC)};
    if (open.fd < 0) fileFailure("cannot open", file);
    // Its size as it is now, for the room: read in one go, without growing or shrinking.
    struct stat status {};
    const std::size_t expected = ::fstat(open.fd, &status) == 0 && S_ISREG(status.st_mode)
                                     ? static_cast<std::size_t>(status.st_size)
                                     : 0;
    return readUpTo(open.fd, std::string().max_size() - 1, file, expected);
}

std::string readUpTo(int fd, std::size_t most, const std::filesystem::path& file,
                     std::size_t expected) {
    // Room for a file of unknown size at first; it doubles while the file goes on.
    constexpr std::size_t kFirstRoom = 65536;
    std::string bytes;
    std::size_t done = 0;
    while (done <= most) {
        // A file of the size expected needs one byte more, to see its end, in one read.
        if (done == bytes.size())
            bytes.resize(std::min(most + 1, done > 0       ? 2 * done
                                            : expected > 0 ? expected + 1
                                                           : kFirstRoom));
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) fileFailure("cannot read", file);
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    // The room not filled is given back: a sync holds thousands of small cards at once.
    if (bytes.capacity() > done + 1) bytes.shrink_to_fit();
    return bytes;
}

OpenFile::~OpenFile() {
    if (fd >= 0) ::close(fd);
}

} // namespace store
