#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace store {

// Whole contents of a file; a missing or unreadable file is a RunFailure.
std::string readWholeFile(const std::filesystem::path& file);

// What the open `fd` holds from where it stands, up to one byte more than `most`, so that the
// caller tells a file that is too long; `file` names it in a failure. `expected`, the size the
// file is known to have, lets it read in one call.
std::string readUpTo(int fd, std::size_t most, const std::filesystem::path& file,
                     std::size_t expected = 0);

// Closes a file descriptor on every way out.
struct OpenFile {
    explicit OpenFile(int fd) : fd(fd) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile();
    int fd;
};

// A RunFailure naming the file and the system's reason (errno).
[[noreturn]] void fileFailure(std::string_view what, const std::filesystem::path& file);

// Writes all the bytes at `offset`, retrying short writes, so that a full disk shows up as the
// error of the next try.
void writeAt(int fd, std::string_view bytes, off_t offset, const std::filesystem::path& file);

// The file a path leads to after its symbolic links: a book kept elsewhere through a link is saved
// and locked where it is. A link to a missing file leads to where that file would be.
std::filesystem::path followLinks(const std::filesystem::path& path);

} // namespace store
