#pragma once

#include <filesystem>
#include <span>
#include <string_view>

namespace store {

// New contents for one file of a folder, by its name there.
struct OwnFile {
    std::string_view name;
    std::string_view bytes;
};

// Files the program makes in one folder (the cards of a sync) replaced as replaceOwnFile replaces
// one (never through a symbolic link at a name, a new one with the permissions newFileMode gives
// for the book in `bookDir`), with one flush for all of them instead of two for each: every new
// file is written beside the one it replaces, all are flushed to the disk at once (syncfs), each
// is renamed over its old one in turn, and the folder is flushed. A crash, a kill or a power loss
// at any instant leaves each file whole, old or new. When it returns, every file, and every
// rename the folder held before (one a stopped run left unflushed), is on the disk. A failure is
// a RunFailure: before the renames it leaves every file as it was; during them, the files renamed
// so far new and the rest old. Unlike replaceOwnFile, it writes also a file that holds its bytes
// already: the caller names only the files that change.
void replaceOwnFiles(const std::filesystem::path& dir, std::span<const OwnFile> files,
                     const std::filesystem::path& bookDir);

} // namespace store
