#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace store {

// The journal of a commit, in the book's folder:
//
//   kardello commit 3
//   Udat.kdl 812 9f1c0e2a77b3d405      a small file: its name, the length of its new bytes and a
//   <812 bytes>                        hash of the bytes it replaces ("-": it had none), then
//                                      those new bytes and a newline
//   kdl.kdl moved 135540 04c3b1d2e5f6a7b8
//                                      the record file: its new bytes wait, flushed, beside it as
//                                      temporaryFor(that file); their length and hash
//   end 5b7d0c11e4a9f230               FNV-1a over every byte before "end "
//
// A journal is whole only when its checksum matches: one cut short, zero-filled by a power loss or
// otherwise damaged is a commit that never happened, and the files it would have replaced are
// whole. Names only, no paths: a book moved or copied with its journal completes it where it is.
//
// A commit, and what is on the disk at each instant:
//
//   step                                             a kill or a power loss there leaves
//   1 new records appended in place, or the new      old count, old order: records past the
//     record file written as its temporary; flushed  count are a torn tail; a temporary is stray
//   2 journal written and flushed                    a journal not whole, or whole but its name
//                                                    not yet on the disk: never happened
//   3 the folders of the journal and of a moved      the instant of the commit: from here a
//     temporary flushed                              start rolls it forward
//   4 each small file written to its temporary       the journal holds their bytes: the start
//     (not flushed) and renamed over it; a moved     rewrites any file that does not hold them,
//     file renamed (not flushed)                     and renames a moved one still there
//   5 this journal renamed over the last commit's    either journal: both whole, and this one
//     done one, kDoneJournalFile (no flush)          holds all the other's bytes
//
// So a commit flushes three times: the records (appended, or the new record file), the journal,
// the folder. A commit of one file with no done journal needs no journal: its temporary is
// flushed, renamed over it, and its folder flushed. The next commit's folder flush puts this
// one's renames on the disk before its journal replaces the done one.
//
// The done journal is kept, unflushed work of step 4 relying on it, until the next commit writes
// its own: that one carries the done journal's bytes of any file it does not change itself, so
// the step 5 of the next commit drops nothing. A start that finds a whole journal under way flushes
// it and its folders (the stopped run may not have), rewrites what it names and marks it done as
// in step 5. A start that finds a done journal rewrites only a file that holds the bytes the
// commit replaced (a rename lost) or that its bytes and zeros alone make up (written data lost),
// never a file changed since, as the older program may have done; it renames a moved file's
// temporary that begins with the journal's length and hash of its bytes (a rename lost; records
// appended since are past the count), and leaves any other as stray. It drops a done journal that
// is not whole, or that is linked elsewhere too (a backup made with cp -al).
//
// Journals of earlier versions ("kardello commit 2", names only, each file's new bytes in its
// temporary, flushed before the journal; "kardello commit 1", paths) are whole with their line
// "end", and completed by renaming the temporaries they name.
constexpr std::string_view kJournalFile = ".kardello-commit";
// The journal of the last commit, kept once its work is done (see above).
constexpr std::string_view kDoneJournalFile = ".kardello-done";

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

// A small file's new bytes, held in the journal.
struct JournalBytes {
    std::string name;
    std::string bytes;
    std::optional<std::uint64_t> before; // hash of the bytes they replace; none: a new file
};

// A file whose new bytes wait in its temporary: their length and hash.
struct JournalMove {
    std::string name;
    std::size_t length = 0;
    std::uint64_t hash = 0;
};

std::uint64_t journalHash(std::string_view bytes);

std::string journalText(const std::vector<JournalBytes>& written,
                        const std::vector<JournalMove>& moved);

// What a journal found in the book's folder says.
struct Journal {
    std::vector<std::string> names; // committed names, each with its temporary a plain file or none
    std::vector<JournalBytes> written; // small files with their new bytes (version 3)
    std::vector<JournalMove> moved;    // of `names`, those of version 3, with their bytes' hash
    bool whole = false;                // whole: the commit was decided
    bool old = false;                  // an earlier version's: every file in its temporary
};

// The journal `file` (kJournalFile or kDoneJournalFile) of `dir`, or nothing when there is none. A
// journal that names anything but the folder's own committed files (an absolute path, "..", another
// file, a state file that is a link), a temporary that is no plain file, or a journal that is no
// plain file of Kardello's, is a RunFailure that says what it found: it is not acted on. Journals
// of earlier versions named each file and its temporary by path; they are read where they name this
// folder's own files. Temporaries and journals must be plain files with one link: a hard link
// planted there would have the book's bytes written into a file outside it.
std::optional<Journal> readJournal(const std::filesystem::path& dir,
                                   std::string_view file = kJournalFile);

} // namespace store
