#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace store {

// The largest card a folder may hold: more than any phone's photo needs.
constexpr std::uintmax_t kMaxCardBytes = 16u << 20;

// The whole of a file that comes from elsewhere (a card, the sync's state, an import), read only
// if it is a regular file (after links) of at most `limit` bytes: a FIFO, a device or a folder is
// refused without waiting on it, and a larger file without reading it. Each refusal, and every
// failure to read, is a RunFailure naming the file.
std::string readRegularFile(const std::filesystem::path& file, std::uintmax_t limit);

} // namespace store
