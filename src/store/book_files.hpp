#pragma once

#include "platform/book_folder.hpp"
#include "store/record_file.hpp"
#include "store/sort_index.hpp"
#include "store/user_data.hpp"

#include <array>
#include <filesystem>
#include <string_view>

namespace store {

// The book's three files by their names in its folder, in the order messages list them.
constexpr std::array<std::string_view, 3> kBookFileNames = {kRecordFile, kSortIndexFile,
                                                            kUserDataFile};

// Whether `name` is the name of one of the book's three files.
bool isBookFile(std::string_view name);
// Whether `file` is one of the three files of the book in `dir` under any name: through a link,
// a hard link or another path.
bool isBookFile(const std::filesystem::path& file, const std::filesystem::path& dir);

// The book in `dir` as the printer and the disk must know it: printouts never go into its three
// files, the journal of a commit or the sync's state file, and a new printout gets the
// permissions of a new file of the book.
platform::BookFolder bookFolder(const std::filesystem::path& dir);

} // namespace store
