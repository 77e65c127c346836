/*
 * Reads a file into memory only if it is a regular one within the caller's limit. Type and size
 * are taken from the open descriptor, so they belong to the very file that is then read, even if
 * its name is given to another meanwhile.
 */
#include "store/regular_file.hpp"

#include "platform/run_failure.hpp"
#include "store/file_io.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store {

namespace {

// Rounds up, so that a limit of one byte reads as 1 MB and not 0 MB.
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
    // Refused before reading, so no buffer is made for a file already too long.
    if (static_cast<std::uintmax_t>(st.st_size) > limit) tooLarge(file, limit);
    // readUpTo may return one byte more than the limit, which is how the check below notices
    // growth.
    std::string bytes = readUpTo(open.fd, static_cast<std::size_t>(limit), file,
                                 static_cast<std::size_t>(st.st_size));
    if (bytes.size() > limit) tooLarge(file, limit); // it grew while being read
    return bytes;
}

} // namespace store
