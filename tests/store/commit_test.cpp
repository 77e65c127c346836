/*
 * Runs commits, single-file replacement and recovery on real files in temporary directories, then
 * reads back what stands on disk: bytes, modes, inode numbers, links and directory listings. The
 * tests lay out old files, call the store and compare, so where the listing is checked a stray
 * temporary or journal fails the test as a wrong byte does. A commit that replaces several files
 * is expected to leave .kardello-done, and one that throws is expected to leave no trace. The
 * recovery tests build the state an interruption leaves by hand before they call recoverCommit.
 */
#include "store/commit.hpp"

#include "platform/run_failure.hpp"
#include "support/book_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::RunFailure;
using testing_support::entries;
using testing_support::modeOf;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

// The journal stays, marked done, until the next commit or start.
TEST(CommitFiles, ReplacesEveryFileAndLeavesNothingElse) {
    TempDir dir;
    writeFile(dir.path() / "Udat.kdl", "old count");
    writeFile(dir.path() / "Order.kdl", "old order");
    store::commitFiles(dir.path(), {{"Udat.kdl", "new count"}, {"Order.kdl", "new order"}});
    EXPECT_EQ(readFile(dir.path() / "Udat.kdl"), "new count");
    EXPECT_EQ(readFile(dir.path() / "Order.kdl"), "new order");
    // The lists are compared by position, so the expected names stand in byte order: the dot
    // first, then capitals, then small letters.
    EXPECT_EQ(entries(dir.path()),
              (std::vector<std::string>{".kardello-done", "Order.kdl", "Udat.kdl"}));
}

TEST(CommitFiles, KeepsTheModeOfTheFileItReplacesAndGivesANewOneTheUmask) {
    // Under a umask of 022 a plainly created file gets 0644. There 0664 shows that a kept mode is
    // not masked again, and 0600 that it is not widened.
    for (mode_t mode : {0600, 0640, 0644, 0664}) {
        SCOPED_TRACE(mode);
        TempDir dir;
        writeFile(dir.path() / "Udat.kdl", "old");
        ::chmod((dir.path() / "Udat.kdl").c_str(), mode);
        store::commitFiles(dir.path(), {{"Udat.kdl", "new"}, {"Order.kdl", "new"}});
        EXPECT_EQ(modeOf(dir.path() / "Udat.kdl"), mode);
        // The umask can be read just by setting it, so the second call puts the old value back at
        // once.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        // With a umask of 022 this is 0666 & ~022 = 0644.
        EXPECT_EQ(modeOf(dir.path() / "Order.kdl"), 0666 & ~mask);
    }
}

TEST(CommitFiles, WritesThroughLinksToTheFilesTheyPointAt) {
    TempDir dir;
    const auto elsewhere = dir.path() / "elsewhere";
    fs::create_directory(elsewhere);
    for (const char* name : {"Udat.kdl", "Order.kdl"}) {
        writeFile(elsewhere / name, "old");
        // The link text is relative, so it has to be resolved from the directory that holds the
        // link, not from the one the test runs in.
        fs::create_symlink(fs::path("elsewhere") / name, dir.path() / name);
    }
    store::commitFiles(dir.path(), {{"Udat.kdl", "new count"}, {"Order.kdl", "new order"}});
    // A rename onto the link's own name would put a plain file in its place and leave the old
    // bytes in elsewhere.
    EXPECT_TRUE(fs::is_symlink(dir.path() / "Udat.kdl"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "Order.kdl"));
    EXPECT_EQ(readFile(elsewhere / "Udat.kdl"), "new count");
    EXPECT_EQ(readFile(elsewhere / "Order.kdl"), "new order");
    EXPECT_EQ(entries(elsewhere), (std::vector<std::string>{"Order.kdl", "Udat.kdl"}));
}

TEST(CommitFiles, WhatCannotBeReplacedFailsBeforeAnyFileChanges) {
    TempDir dir;
    writeFile(dir.path() / "Udat.kdl", "old count");
    // A file cannot be renamed over a directory. Udat.kdl comes first in the list and could be
    // replaced, so its old bytes below show that all targets are examined before the first one
    // changes.
    fs::create_directory(dir.path() / "Order.kdl");
    EXPECT_THROW(
        store::commitFiles(dir.path(), {{"Udat.kdl", "new count"}, {"Order.kdl", "new order"}}),
        RunFailure);
    EXPECT_EQ(readFile(dir.path() / "Udat.kdl"), "old count");
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"Order.kdl", "Udat.kdl"}));
}

// The journal holds the new count and order, and their temporaries are written after it: a file
// made read-only must still stop the commit before it is decided.
TEST(CommitFiles, AReadOnlyFileStopsTheCommitBeforeItsJournal) {
    if (::geteuid() == 0) GTEST_SKIP() << "running as root: every file is writable";
    TempDir dir;
    writeFile(dir.path() / "Udat.kdl", "old count");
    writeFile(dir.path() / "Order.kdl", "old order");
    // A rename asks for write permission on the directory, not on the file it replaces, so this
    // mode stops nothing unless the commit looks at it.
    fs::permissions(dir.path() / "Order.kdl", fs::perms::owner_read);
    EXPECT_THROW(
        store::commitFiles(dir.path(), {{"Udat.kdl", "new count"}, {"Order.kdl", "new order"}}),
        RunFailure);
    EXPECT_EQ(readFile(dir.path() / "Udat.kdl"), "old count");
    // Neither a journal nor a temporary is listed: the refusal came before the commit was decided.
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"Order.kdl", "Udat.kdl"}));
}

TEST(CommitFiles, LeavesAFileThatHoldsTheBytesAlready) {
    TempDir dir;
    writeFile(dir.path() / "Udat.kdl", "same");
    writeFile(dir.path() / "Order.kdl", "old order");
    // A file renamed into place brings its own inode number, so an equal number before and after
    // tells an untouched file from one replaced by the same bytes.
    struct stat before {};
    ::stat((dir.path() / "Udat.kdl").c_str(), &before);
    store::commitFiles(dir.path(), {{"Udat.kdl", "same"}, {"Order.kdl", "new order"}});
    struct stat after {};
    ::stat((dir.path() / "Udat.kdl").c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino); // not replaced
    EXPECT_EQ(readFile(dir.path() / "Order.kdl"), "new order");
    // No .kardello-done is expected here: with Udat.kdl left alone, a single file is replaced.
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"Order.kdl", "Udat.kdl"}));
}

// The program's own files beside a book: never through a link, a new one as private as the book,
// and a name as long as the file system allows still saved.
TEST(ReplaceOwnFile, NeverThroughALinkAndAsPrivateAsTheBook) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    for (const mode_t book : {0600, 0640, 0666}) {
        SCOPED_TRACE(book);
        TempDir dir;
        writeFile(dir.path() / "kdl.kdl", "records");
        ::chmod((dir.path() / "kdl.kdl").c_str(), book);
        // The last argument is the folder whose kdl.kdl sets the mode of a new file; here it is
        // also the folder written to.
        store::replaceOwnFile(dir.path() / "new.ltr", "letter", dir.path());
        EXPECT_EQ(readFile(dir.path() / "new.ltr"), "letter");
        // With a umask of 022, books of 0600, 0640 and 0666 give 0600, 0640 and 0644.
        EXPECT_EQ(modeOf(dir.path() / "new.ltr"), book & ~mask);
        // Sync.kdl, made new by a commit, too.
        store::commitFiles(dir.path(), {{"Sync.kdl", "state"}, {"Udat.kdl", "data"}});
        EXPECT_EQ(modeOf(dir.path() / "Sync.kdl"), book & ~mask);
    }

    TempDir dir;
    const fs::path outside = dir.path() / "profile";
    writeFile(outside, "kept");
    fs::create_symlink(outside, dir.path() / "planted.ltr");
    EXPECT_THROW(store::replaceOwnFile(dir.path() / "planted.ltr", "touch x #", dir.path()),
                 RunFailure);
    // The exception alone would not show that nothing was written through the link first.
    EXPECT_EQ(readFile(outside), "kept");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "planted.ltr"));

    // 251 letters and the four of ".vcf" make 255 bytes. A temporary named by adding a dot before
    // and ".new" after would need 260, more than the file system takes.
    const std::string longest(255 - 4, 'c'); // as long as a name can be, with ".vcf"
    const fs::path card = dir.path() / (longest + ".vcf");
    // The first call makes the file and the second replaces it, so both ways have to cope with the
    // long name.
    store::replaceOwnFile(card, "BEGIN:VCARD", dir.path());
    store::replaceOwnFile(card, "BEGIN:VCARD again", dir.path());
    EXPECT_EQ(readFile(card), "BEGIN:VCARD again");
    EXPECT_EQ(entries(dir.path()),
              (std::vector<std::string>{longest + ".vcf", "planted.ltr", "profile"}));
}

TEST(ReplaceFile, RefusesAReadOnlyFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "running as root: every file is writable";
    TempDir dir;
    const auto locked = dir.path() / "Order.kdl";
    writeFile(locked, "kept");
    fs::permissions(locked, fs::perms::owner_read);
    EXPECT_THROW(store::replaceFile(locked, "lost"), RunFailure);
    EXPECT_EQ(readFile(locked), "kept");
}

TEST(RecoverCommit, RemovesWhatInterruptedSavesLeftAndKeepsEverythingElse) {
    TempDir dir;
    writeFile(dir.path() / "Udat.kdl", "count");
    writeFile(dir.path() / "Order.kdl", "order");
    // Temporaries are a dot, the file's name and .new or .kept. The last one has no smith.ltr
    // beside it and must go all the same.
    const char* leftovers[] = {".Udat.kdl.new", ".Order.kdl.kept", ".smith.ltr.new"};
    for (const char* name : leftovers)
        writeFile(dir.path() / name, "half");
    // It starts like a temporary of Udat.kdl but has another ending, so matching the beginning
    // alone would delete it.
    writeFile(dir.path() / ".Udat.kdl.notes", "the user's own");
    writeFile(dir.path() / "printout.txt", "printed");
    // There is no journal, so no save was decided: the half-written files are removed, not renamed
    // into place.
    store::recoverCommit(dir.path());
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{".Udat.kdl.notes", "Order.kdl",
                                                             "Udat.kdl", "printout.txt"}));
    EXPECT_EQ(readFile(dir.path() / "Udat.kdl"), "count");
}

// What a power loss after a commit may leave of what it did not flush, and what the next start
// makes of it with the journal kept done: each file as the commit left it, unless changed since.
TEST(RecoverCommit, TheKeptJournalRedoesWhatAPowerLossTookAndNothingElse) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> lost; // the files as the power loss left them
        std::map<std::string, std::string> after;
    };
    const std::map<std::string, std::string> committed = {
        {"Udat.kdl", "new count"}, {"Order.kdl", "new order"}, {"kdl.kdl", "new records"}};
    // The zero bytes need the explicit length: "new o" and four zeros make 9, the length of "new
    // order". In the third case the temporary begins with the 11 committed bytes "new records", so
    // it is taken with what was appended. In the last, "later records" does not begin so and is
    // dropped, and "other count" is a later change that must stay.
    const Case cases[] = {
        {"every rename lost",
         {{"Udat.kdl", "old count"},
          {"Order.kdl", "old order"},
          {"kdl.kdl", "old records"},
          {".kdl.kdl.new", "new records"}},
         committed},
        {"the written bytes lost",
         {{"Udat.kdl", ""}, {"Order.kdl", std::string("new o\0\0\0\0", 9)}},
         committed},
        {"the record file's rename lost, a name appended to it since",
         {{"kdl.kdl", "old records"}, {".kdl.kdl.new", "new records and one more"}},
         {{"Udat.kdl", "new count"},
          {"Order.kdl", "new order"},
          {"kdl.kdl", "new records and one more"}}},
        {"changed since, and a later save's record file never decided",
         {{"Udat.kdl", "other count"}, {".kdl.kdl.new", "later records"}},
         {{"Udat.kdl", "other count"}, {"Order.kdl", "new order"}, {"kdl.kdl", "new records"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        writeFile(dir.path() / "Udat.kdl", "old count");
        writeFile(dir.path() / "Order.kdl", "old order");
        writeFile(dir.path() / "kdl.kdl", "old records");
        std::vector<store::FileChange> changes;
        for (const auto& [name, bytes] : committed)
            changes.push_back({name, bytes});
        // A real commit writes the journal that recovery will read; the losses are then written
        // over its result by hand.
        store::commitFiles(dir.path(), changes);
        for (const auto& [name, bytes] : c.lost)
            writeFile(dir.path() / name, bytes);
        store::recoverCommit(dir.path());
        for (const auto& [name, bytes] : c.after)
            EXPECT_EQ(readFile(dir.path() / name), bytes) << name;
        // The journal is still there after recovery, while .kdl.kdl.new is gone whether it was
        // used or dropped.
        EXPECT_EQ(entries(dir.path()),
                  (std::vector<std::string>{".kardello-done", "Order.kdl", "Udat.kdl", "kdl.kdl"}));
    }
}

} // namespace
