#include "store/commit.hpp"

#include "platform/run_failure.hpp"
#include "store/commit_journal.hpp"
#include "store/file_io.hpp"
#include "store/file_replace.hpp"
#include "store/record_file.hpp"
#include "store/sort_index.hpp"
#include "store/user_data.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace store {

namespace fs = std::filesystem;

namespace {

// A file that holds the new bytes already needs no save: a goodbye on the day of the last one,
// with the same memo, writes nothing (and waits for no disk).
bool holds(const fs::path& file, std::string_view bytes) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::size_t>(st.st_size) != bytes.size())
        return false;
    try {
        return readWholeFile(file) == bytes;
    } catch (const platform::RunFailure&) {
        return false; // unreadable: replaced, or the failure shows there
    }
}

void renameOver(const Replacement& r) {
    if (::rename(r.temporary.c_str(), r.target.c_str()) != 0)
        fileFailure("cannot replace", r.target);
}

// One file needs no journal: the rename alone makes it whole or nothing. A folder that cannot be
// flushed after it is told, though the new file is in place: it might not outlast a power loss.
void renameOrTakeBack(const Replacement& r) {
    try {
        renameOver(r);
        syncDirectory(r.target.parent_path());
    } catch (...) {
        removeFile(r.temporary);
        throw;
    }
}

void writeJournal(const fs::path& journal, std::string_view text) {
    // The last journal is gone or done by now: whatever is at its name was planted there, and a
    // link there, symbolic or hard, is refused rather than written through.
    const int fd =
        ::open(journal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) fileFailure("cannot create", journal);
    try {
        writeAt(fd, text, 0, journal);
        if (::fsync(fd) != 0) fileFailure("cannot flush", journal);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0) fileFailure("cannot close", journal);
}

bool isThere(const fs::path& file) {
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0;
}

// Flushes the folders whose entries a commit changes: the journal's, and those that the book's
// files are linked into.
void syncFolders(const fs::path& journal, const std::vector<Replacement>& replacements) {
    std::vector<fs::path> folders = {journal.parent_path()};
    for (const auto& r : replacements)
        if (std::find(folders.begin(), folders.end(), r.target.parent_path()) == folders.end())
            folders.push_back(r.target.parent_path());
    for (const auto& folder : folders)
        syncDirectory(folder);
}

// Renames the new files over the old ones and removes the journal: the journal and the new files
// are on the disk.
void finishCommit(const fs::path& journal, const std::vector<Replacement>& replacements) {
    for (const auto& r : replacements)
        if (isThere(r.temporary)) renameOver(r);
    // Every rename on the disk, an interrupted run's too, before the journal that completes them
    // goes.
    syncFolders(journal, replacements);
    if (::unlink(journal.c_str()) != 0 && errno != ENOENT) fileFailure("cannot remove", journal);
    try {
        syncDirectory(journal.parent_path());
    } catch (const platform::RunFailure&) {
        // The commit is on the disk: a removal of the journal that is lost leaves the book as a
        // kill just before this flush would. Told as a failure, it would read as the commit's, and
        // an add would take back names that the disk counts.
    }
}

std::optional<std::uint64_t> hashOf(const fs::path& file) {
    if (!isThere(file)) return std::nullopt;
    return journalHash(readWholeFile(file));
}

// Steps 4 and 5 of a commit whose journal (holding `written`, naming `moved`) is on the disk.
void finishJournal(const fs::path& dir, const std::vector<JournalBytes>& written,
                   const std::vector<Replacement>& moved) {
    for (const JournalBytes& file : written) {
        const fs::path target = committedFile(dir, file.name);
        if (!holds(target, file.bytes))
            renameOver({target, writeTemporary(target, file.bytes, newFileMode(dir), false)});
    }
    for (const auto& r : moved)
        if (isThere(r.temporary)) renameOver(r);
    const fs::path journal = dir / kJournalFile;
    if (::rename(journal.c_str(), (dir / kDoneJournalFile).c_str()) != 0)
        fileFailure("cannot mark as done", journal);
}

// Whether a file that a done journal holds the bytes of should get them again: its rename lost
// (it holds what the commit replaced, or nothing) or its written bytes lost (only the journal's
// bytes and zeros). A file changed since, by a later save or by the older program, is left.
bool lostSince(const fs::path& file, const JournalBytes& written) {
    if (!isThere(file)) return true;
    const std::string now = readWholeFile(file);
    if (now == written.bytes) return false;
    if (written.before && journalHash(now) == *written.before) return true;
    if (now.size() > written.bytes.size()) return false;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (now[i] != '\0' && now[i] != written.bytes[i]) return false;
    return true;
}

// Whether a moved file's temporary holds the bytes a done journal names, with anything after them
// (records appended since, past the count): its rename was lost.
bool holdsMoved(const fs::path& temporary, const JournalMove& moved) {
    struct stat st {};
    if (::lstat(temporary.c_str(), &st) != 0 || static_cast<std::size_t>(st.st_size) < moved.length)
        return false;
    return journalHash(std::string_view(readWholeFile(temporary)).substr(0, moved.length)) ==
           moved.hash;
}

// Temporary files of the book's own files: ".NAME.new", and ".NAME.kept" that earlier builds
// left after a failed add.
bool isTemporaryOf(const std::string& entry, const std::string& name) {
    return entry == "." + name + ".new" || entry == "." + name + ".kept";
}

// One look at each directory: the book's own, and those its files are linked into.
void removeStrayTemporaries(const fs::path& dir) {
    std::vector<fs::path> files;
    for (std::string_view name : {kUserDataFile, kSortIndexFile, kRecordFile})
        files.push_back(followLinks(dir / name));
    files.push_back(dir / kSyncStateName);
    std::vector<fs::path> dirs = {dir};
    for (const auto& file : files)
        if (std::find(dirs.begin(), dirs.end(), file.parent_path()) == dirs.end())
            dirs.push_back(file.parent_path());
    std::error_code error;
    for (const auto& where : dirs)
        for (const auto& entry : fs::directory_iterator(where, error)) {
            const std::string name = entry.path().filename().string();
            const bool stray = (where == dir && name.ends_with(".ltr.new")) ||
                               std::any_of(files.begin(), files.end(), [&](const fs::path& file) {
                                   return file.parent_path() == where &&
                                          isTemporaryOf(name, file.filename().string());
                               });
            if (stray) removeFile(entry.path());
        }
}

} // namespace

// The last commit's journal, kept done. One linked elsewhere too (a backup made with cp -al) is
// dropped: a journal is never written through, but the next would replace the backup's.
std::optional<Journal> doneJournal(const fs::path& dir) {
    const fs::path file = dir / kDoneJournalFile;
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1 &&
        ::unlink(file.c_str()) != 0)
        fileFailure("cannot remove", file);
    return readJournal(dir, kDoneJournalFile);
}

void commitFiles(const fs::path& dir, std::span<const FileChange> changes) {
    const SignalHold hold;
    // A commit of this run that failed after its instant is completed first.
    if (commitUnderWay(dir)) recoverCommit(dir);
    const std::optional<Journal> last = doneJournal(dir);
    const bool lastWhole = last && last->whole;
    std::vector<Replacement> moved;
    std::vector<JournalMove> movedFiles;
    std::vector<JournalBytes> written;
    try {
        for (const FileChange& change : changes) {
            // What the next start would not take from the journal is never written into it.
            if (!isCommittedName(change.name))
                throw platform::RunFailure("cannot save " + std::string(change.name) +
                                           " together with the book's files");
            const fs::path target = committedFile(dir, change.name);
            if (holds(target, change.bytes)) continue;
            if (change.name == kRecordFile) {
                // Too long for the journal: waits, flushed, beside the record file.
                moved.push_back({target, writeTemporary(target, change.bytes, newFileMode(dir))});
                movedFiles.push_back(
                    {std::string(change.name), change.bytes.size(), journalHash(change.bytes)});
            } else {
                checkReplaceable(target);
                written.push_back(
                    {std::string(change.name), std::string(change.bytes), hashOf(target)});
            }
        }
    } catch (...) {
        for (const auto& r : moved)
            removeFile(r.temporary);
        throw;
    }
    if (moved.empty() && written.empty()) return;
    // One file needs no journal, unless the last one still answers for files.
    if (!lastWhole && moved.size() + written.size() == 1) {
        if (!moved.empty()) return renameOrTakeBack(moved.front());
        const fs::path target = committedFile(dir, written.front().name);
        renameOrTakeBack({target, writeTemporary(target, written.front().bytes, newFileMode(dir))});
        return;
    }
    // The last commit's files not changed now: this journal answers for them once it replaces
    // that one.
    if (lastWhole)
        for (const JournalBytes& carried : last->written)
            if (std::none_of(written.begin(), written.end(),
                             [&](const JournalBytes& w) { return w.name == carried.name; }) &&
                holds(committedFile(dir, carried.name), carried.bytes))
                written.push_back(carried);
    const fs::path journal = dir / kJournalFile;
    try {
        writeJournal(journal, journalText(written, movedFiles));
        // The instant of the commit: nothing is replaced before the journal, and a moved file's
        // temporary, would be there after a power loss.
        syncFolders(journal, moved);
    } catch (...) {
        for (const auto& r : moved)
            removeFile(r.temporary);
        removeFile(journal);
        throw;
    }
    // From here on the new state is the book's: a failure leaves the journal, and the next
    // start completes the commit.
    finishJournal(dir, written, moved);
}

void replaceFile(const fs::path& file, std::string_view bytes) {
    const SignalHold hold;
    const fs::path target = followLinks(file);
    if (holds(target, bytes)) return;
    renameOrTakeBack({target, writeTemporary(target, bytes)});
}

void replaceOwnFile(const fs::path& file, std::string_view bytes, const fs::path& bookDir) {
    const SignalHold hold;
    refuseLink(file);
    if (holds(file, bytes)) return;
    renameOrTakeBack({file, writeTemporary(file, bytes, newFileMode(bookDir))});
}

mode_t newFileMode(const fs::path& bookDir) {
    struct stat st {};
    return ::stat((bookDir / kRecordFile).c_str(), &st) == 0 ? st.st_mode & 0666 : 0666;
}

bool commitUnderWay(const fs::path& dir) {
    return isThere(dir / kJournalFile);
}

void recoverCommit(const fs::path& dir) {
    // Read whole before any file is touched: a journal that is refused changes nothing.
    if (const std::optional<Journal> journal = readJournal(dir)) {
        const SignalHold hold;
        std::vector<Replacement> replacements;
        for (const std::string& name : journal->names) {
            const fs::path target = committedFile(dir, name);
            replacements.push_back({target, temporaryFor(target)});
        }
        const fs::path file = dir / kJournalFile;
        if (journal->whole) {
            // The run that wrote it may have been stopped before it and its folders were flushed:
            // nothing is renamed on the word of a journal that a power loss could still take.
            const OpenFile open{
                ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
            if (open.fd < 0 || ::fsync(open.fd) != 0) fileFailure("cannot flush", file);
            syncFolders(file, replacements);
            if (journal->old)
                finishCommit(file, replacements);
            else
                finishJournal(dir, journal->written, replacements);
        } else {
            // The commit never happened: its new files go, the old ones stand.
            for (const auto& r : replacements)
                removeFile(r.temporary);
            if (::unlink(file.c_str()) != 0 && errno != ENOENT) fileFailure("cannot remove", file);
            syncDirectory(dir);
        }
    }
    if (const std::optional<Journal> done = doneJournal(dir)) {
        const SignalHold hold;
        const fs::path file = dir / kDoneJournalFile;
        if (!done->whole) {
            if (::unlink(file.c_str()) != 0 && errno != ENOENT) fileFailure("cannot remove", file);
        } else {
            // Kept: the files it rewrites or renames again are not flushed either.
            for (const JournalMove& moved : done->moved) {
                const fs::path target = committedFile(dir, moved.name);
                if (holdsMoved(temporaryFor(target), moved))
                    renameOver({target, temporaryFor(target)});
            }
            for (const JournalBytes& written : done->written) {
                const fs::path target = committedFile(dir, written.name);
                if (lostSince(target, written))
                    renameOver(
                        {target, writeTemporary(target, written.bytes, newFileMode(dir), false)});
            }
        }
    }
    removeStrayTemporaries(dir);
}

} // namespace store
