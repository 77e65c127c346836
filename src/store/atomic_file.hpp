#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace store {

// Whole contents of a file; a missing or unreadable file is a RunFailure.
std::string readWholeFile(const std::filesystem::path& file);

// Writes the bytes to a temporary file beside `file`, flushes it to the disk and renames it over
// `file`, so that a full disk or a crash never leaves a half-written file. Failures are RunFailures.
void replaceFile(const std::filesystem::path& file, std::string_view bytes);

} // namespace store
