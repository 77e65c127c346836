#pragma once

#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace store {

// New contents for one file of the book's folder, by its name there.
struct FileChange {
    std::string_view name;
    std::string_view bytes;
};

// Replaces the named files of the book's folder `dir` (the book's three files and the sync's state
// file, see commit_journal.hpp) as one change: after a crash, a kill, a power loss or a failure at
// any instant, once recoverCommit has run, either every file holds its new bytes or every file its
// old ones.
//
// How (commit_journal.hpp has each step, and what a start makes of it): the record file's new bytes
// are written beside it (through a symbolic link, beside its target) as ".NAME.new", with the old
// file's mode and owner, and flushed. Then a journal (".kardello-commit") that holds the other
// files' new bytes, and the record file's by their length and hash, is written and flushed, and
// with it the folders that hold it and the record file's temporary: that is the instant of the
// commit. The new files are renamed over the old ones, the small ones written beside them first,
// with no flush, and the journal is kept as ".kardello-done", answering for them until the next
// commit replaces it. A commit found unfinished rolls forward when its journal is whole (its
// folders flushed first, as the stopped run may not have) and back when it is not. SIGINT, SIGTERM
// and SIGHUP wait until the commit is over. Failures are RunFailures: before the instant of the
// commit, one leaves every old file as it was; after it, one leaves the journal for the next start
// to complete the commit.
void commitFiles(const std::filesystem::path& dir, std::span<const FileChange> changes);
inline void commitFiles(const std::filesystem::path& dir,
                        std::initializer_list<FileChange> changes) {
    commitFiles(dir, std::span(changes.begin(), changes.size()));
}

// One file, anywhere, replaced the same way (the rename alone makes it whole or nothing), through
// a symbolic link beside its target.
void replaceFile(const std::filesystem::path& file, std::string_view bytes);

// A file the program makes beside the book in `bookDir` (a letter, unsaved.ltr, a card of the
// sync), replaced the same way, but never through a symbolic link at its name (a RunFailure that
// says so: one planted there could lead anywhere); a new one gets the permissions of the book's
// record file, as the umask allows, so that a private book's files stay private.
void replaceOwnFile(const std::filesystem::path& file, std::string_view bytes,
                    const std::filesystem::path& bookDir);

// The permissions for a new file of the book in `bookDir`: its record file's read and write bits
// (0666 without one); the umask takes away the rest.
mode_t newFileMode(const std::filesystem::path& bookDir);

// Whether a commit has begun and not ended (or was interrupted): its journal is there.
bool commitUnderWay(const std::filesystem::path& dir);

// Completes or takes back a commit that a crash interrupted, and removes the temporary files that
// interrupted saves of the book's files left. Run before the book is read. A journal that names
// anything but the folder's own files is a RunFailure saying so, and no file is touched.
void recoverCommit(const std::filesystem::path& dir);

} // namespace store
