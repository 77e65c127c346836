#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace store {

// The journal of a commit of several files, in the book's folder while the commit is under way:
//
//   kardello commit 2
//   Udat.kdl
//   Order.kdl
//   end
//
// One line for each file replaced, by its name in the book's folder; its new contents wait beside
// the file the name stands for (committedFile), as temporaryFor(that file). The last line, "end",
// makes the journal whole: that is the instant of the commit. The journal holds names and no
// paths, so a book moved or copied with it completes the commit where it is now.
constexpr std::string_view kJournalFile = ".kardello-commit";

// The sync's state file, which the sync commits together with the book's files.
constexpr std::string_view kSyncStateName = "Sync.kdl";

// The names a commit may replace: the book's three files and the sync's state file.
bool isCommittedName(std::string_view name);

// The file a committed name of the book's folder stands for: one of the book's three files where
// its symbolic links lead (a book kept on another disk), the sync's state file in the folder
// itself. A state file that is a symbolic link is a RunFailure: it is never saved through one.
std::filesystem::path committedFile(const std::filesystem::path& dir, std::string_view name);

// Where the new contents of `file` wait until they are renamed over it.
std::filesystem::path temporaryFor(const std::filesystem::path& file);

std::string journalText(const std::vector<std::string_view>& names);

// What a journal found in the book's folder says.
struct Journal {
    std::vector<std::string> names; // committed names, each with its temporary a plain file or none
    bool whole = false;             // written to its end: the commit was decided
};

// The journal of `dir`, or nothing when there is none. A journal that names anything but the
// folder's own committed files (an absolute path, "..", another file, a state file that is a
// link), a temporary that is no plain file, or a journal that is no plain file of Kardello's, is a
// RunFailure that says what it found: it is not acted on. Journals of earlier versions named each
// file and its temporary by path; they are read where they name this folder's own files.
std::optional<Journal> readJournal(const std::filesystem::path& dir);

} // namespace store
