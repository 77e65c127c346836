#include "store/regular_file.hpp"

#include "platform/run_failure.hpp"
#include "store/file_io.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store {

namespace {

// Closes the file on every way out.
struct OpenFile {
    int fd;
    ~OpenFile() { ::close(fd); }
};

std::string megabytes(std::uintmax_t bytes) {
    return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB";
}

[[noreturn]] void tooLarge(const std::filesystem::path& file, std::uintmax_t limit) {
    throw platform::RunFailure(file.string() + " is larger than " + megabytes(limit) +
                               ", more than such a file holds");
}

} // namespace

std::string readRegularFile(const std::filesystem::path& file, std::uintmax_t limit) {
    // Not blocking: opening a FIFO would wait for a writer.
    const OpenFile open{::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (open.fd < 0) fileFailure("cannot open", file);
    struct stat st {};
    if (::fstat(open.fd, &st) != 0) fileFailure("cannot read", file);
    if (!S_ISREG(st.st_mode))
        throw platform::RunFailure(file.string() +
                                   " is no regular file (a FIFO, a device or a folder)");
    if (static_cast<std::uintmax_t>(st.st_size) > limit) tooLarge(file, limit);
    // Read whole in one call where it can be; one byte more shows a file that grew meanwhile.
    std::string bytes(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t got = ::read(open.fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) fileFailure("cannot read", file);
        if (got == 0) {
            bytes.resize(done);
            return bytes;
        }
        done += static_cast<std::size_t>(got);
        if (done > limit) tooLarge(file, limit); // it grew while being read
    }
}

} // namespace store
