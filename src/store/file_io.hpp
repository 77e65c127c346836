#pragma once

#include <filesystem>
#include <string_view>
#include <sys/types.h>

namespace store {

// A RunFailure naming the file and the system's reason (errno).
[[noreturn]] void fileFailure(std::string_view what, const std::filesystem::path& file);

// Writes all the bytes at `offset`, retrying short writes, so that a full disk shows up as the
// error of the next try.
void writeAt(int fd, std::string_view bytes, off_t offset, const std::filesystem::path& file);

} // namespace store
