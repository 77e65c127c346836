/*
 * Tests a bare name by spelling but a path by file identity, and builds the folder description
 * from the same name table.
 */
#include "store/book_files.hpp"

#include "store/commit.hpp"
#include "store/commit_journal.hpp"

#include <algorithm>

namespace store {

bool isBookFile(std::string_view name) {
    return std::find(kBookFileNames.begin(), kBookFileNames.end(), name) != kBookFileNames.end();
}

bool isBookFile(const std::filesystem::path& file, const std::filesystem::path& dir) {
    std::error_code error;
    return std::any_of(kBookFileNames.begin(), kBookFileNames.end(), [&](std::string_view name) {
        // With an error code, a missing file compares as false rather than throwing, so the
        // remaining names are still tried.
        return std::filesystem::equivalent(file, dir / name, error);
    });
}

platform::BookFolder bookFolder(const std::filesystem::path& dir) {
    platform::BookFolder book{.dir = dir, .fileNames = {}, .newPrintoutMode = newFileMode(dir)};
    for (std::string_view name : kBookFileNames)
        book.fileNames.emplace_back(name);
    // Added here only: isBookFile answers false for both names.
    for (std::string_view name : {kJournalFile, kSyncStateName})
        book.fileNames.emplace_back(name);
    return book;
}

} // namespace store
