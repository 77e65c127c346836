#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace store {

// Whole contents of a file; a missing or unreadable file is a RunFailure.
std::string readWholeFile(const std::filesystem::path& file);

// Writes the bytes to a temporary file beside `file`, flushes it to the disk and renames it over
// `file`, so that a full disk or a crash never leaves a half-written file. Failures are
// RunFailures.
void replaceFile(const std::filesystem::path& file, std::string_view bytes);

// Keeps the present contents of a file, by a second name for it, while a later step that must go
// with its replacement may still fail; restore() puts them back without needing disk space.
class KeptCopy {
public:
    explicit KeptCopy(std::filesystem::path file);
    ~KeptCopy();
    KeptCopy(const KeptCopy&) = delete;
    KeptCopy& operator=(const KeptCopy&) = delete;

    void restore();

private:
    std::filesystem::path file_;
    std::filesystem::path kept_; // empty when there was nothing to keep
};

} // namespace store
