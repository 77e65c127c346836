// Book folders that came from elsewhere: a planted journal, a moved or copied book with a save
// still under way. Recovery acts on the folder's own files only, or on none.
#include "store/commit.hpp"
#include "store/commit_journal.hpp"

#include "platform/run_failure.hpp"
#include "support/book_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

// Everything under a directory, links as links: what a run may not change.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    // The iterator does not descend into linked directories, so a link such as book/sub is one
    // entry and what it leads to is listed just once, under its own path.
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).string();
        // Links are asked about first because is_regular_file follows them: a link swapped for a
        // copy of its target would otherwise look unchanged.
        if (entry.is_symlink())
            files[name] = "link to " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            files[name] = readFile(entry.path());
        else
            files[name] = "directory";
    }
    return files;
}

// A book folder, and the user's other files beside it.
struct Folders {
    // Declared before the two paths, which are built from it. Both folders lie under one root, so
    // a single snapshot shows a change in either, and hard links between them are possible.
    TempDir root;
    fs::path book = root.path() / "book";
    fs::path outside = root.path() / "outside";

    Folders() {
        fs::create_directory(book);
        fs::create_directory(outside);
        writeFile(book / "Udat.kdl", "old count");
        writeFile(book / "Order.kdl", "old order");
        writeFile(outside / "x", "the user's own");
    }
    // This name is that of a save still to be completed; .kardello-done is that of one already
    // done.
    void journal(const std::string& text) const { writeFile(book / ".kardello-commit", text); }
};

// Gives the message of a refused recovery, or an empty string when recovery went through. An
// exception of another type is not caught and fails the test.
std::string refusal(const fs::path& dir) {
    try {
        store::recoverCommit(dir);
    } catch (const platform::RunFailure& failure) {
        return failure.what();
    }
    return "";
}

TEST(HostileFolder, AJournalNamingAnythingButTheBooksFilesIsRefusedAndChangesNothing) {
    struct Case {
        const char* what;
        // Called on a fresh Folders, because the absolute paths in the journals are known only
        // once its temporary directory exists.
        std::function<void(const Folders&)> plant;
        const char* told; // part of the message
    };
    // Version 2 of the journal has a heading, one name to a line and a closing "end". Version 1
    // gives full paths, the file and its temporary with a tab between. The present form comes from
    // journalText and carries a checksum.
    const Case cases[] = {
        {"an absolute path, with a payload in the book's folder",
         [](const Folders& f) {
             // This is the temporary that would belong to a file x of the book, so a recovery that
             // looked at the last part of the path alone would find its payload ready.
             writeFile(f.book / ".x.new", "payload");
             f.journal("kardello commit 2\n" + (f.outside / "x").string() + "\nend\n");
         },
         "/outside/x\", which is no file of this book"},
        {"an earlier version's journal naming a file outside and a payload inside",
         [](const Folders& f) {
             writeFile(f.book / ".x.new", "payload");
             f.journal("kardello commit 1\n" + (f.outside / "x").string() + "\t" +
                       (f.book / ".x.new").string() + "\nend\n");
         },
         "/outside/x\", which is no file of the book here"},
        {"an unfinished one of an earlier version, which would remove a file outside",
         [](const Folders& f) {
             // Without "end" the save was never decided and its temporaries are to be removed;
             // this journal calls the user's file one of them.
             f.journal("kardello commit 1\n" + (f.book / "Udat.kdl").string() + "\t" +
                       (f.outside / "x").string() + "\n");
         },
         "/outside/x\" as the new Udat.kdl, which is no temporary file of this book"},
        {"a name with ..",
         [](const Folders& f) {
             writeFile(f.outside / ".x.new", "payload");
             f.journal("kardello commit 2\n../outside/x\nend\n");
         },
         "\"../outside/x\", which is no file of this book"},
        {"a path through a directory linked outside",
         [](const Folders& f) {
             // The name is neither absolute nor has it any "..", yet it leads outside through the
             // link.
             fs::create_directory_symlink("../outside", f.book / "sub");
             writeFile(f.outside / ".x.new", "payload");
             f.journal("kardello commit 2\nsub/x\nend\n");
         },
         "\"sub/x\", which is no file of this book"},
        {"a state file linked outside",
         [](const Folders& f) {
             // Udat.kdl and Order.kdl may be links, as the last test here shows, but Sync.kdl may
             // not. The valid Udat.kdl before it must not be acted on either.
             fs::create_symlink("../outside/x", f.book / "Sync.kdl");
             writeFile(f.outside / ".x.new", "payload");
             f.journal("kardello commit 2\nUdat.kdl\nSync.kdl\nend\n");
         },
         "\"Sync.kdl\", a symbolic link"},
        {"a temporary linked to a file outside",
         [](const Folders& f) {
             fs::create_symlink("../outside/x", f.book / ".Udat.kdl.new");
             f.journal("kardello commit 2\nUdat.kdl\nend\n");
         },
         ".Udat.kdl.new, which is no plain file"},
        {"a temporary that is a hard link to a file outside",
         [](const Folders& f) {
             writeFile(f.book / "kdl.kdl", "old records");
             // By type this is a plain file, and just its link count of 2 gives it away. Renamed
             // into place, it would make the record file and the user's file one and the same.
             fs::create_hard_link(f.outside / "x", f.book / ".kdl.kdl.new");
             f.journal("kardello commit 2\nkdl.kdl\nend\n");
         },
         ".kdl.kdl.new, which is linked to another file as well"},
        {"a record file's temporary that is a hard link to a file outside, in this version's",
         [](const Folders& f) {
             writeFile(f.book / "kdl.kdl", "old records");
             fs::create_hard_link(f.outside / "x", f.book / ".kdl.kdl.new");
             // For the record file the journal holds a length and a hash instead of the bytes: 11
             // is the length of "new records".
             f.journal(
                 store::journalText({}, {{"kdl.kdl", 11, store::journalHash("new records")}}));
         },
         ".kdl.kdl.new, which is linked to another file as well"},
        {"a journal that is a hard link to a file outside",
         [](const Folders& f) {
             writeFile(f.outside / "journal", "kardello commit 2\nUdat.kdl\nend\n");
             fs::create_hard_link(f.outside / "journal", f.book / ".kardello-commit");
         },
         ".kardello-commit, is linked to another file as well"},
        {"a whole journal of this version naming a file outside",
         [](const Folders& f) {
             // The bytes are in the journal itself and its checksum is right, so the name has to
             // be judged apart from both.
             f.journal(store::journalText({{"../outside/x", "payload", std::nullopt}}, {}));
         },
         "\"../outside/x\", which is no file of this book"},
        {"a journal that is a link",
         [](const Folders& f) {
             writeFile(f.outside / "journal", "kardello commit 2\nUdat.kdl\nend\n");
             fs::create_symlink("../outside/journal", f.book / ".kardello-commit");
         },
         ".kardello-commit, is no plain file"},
        {"a journal of no Kardello", [](const Folders& f) { f.journal("rm -rf ~\n"); },
         ".kardello-commit, does not read as one"},
        // The kept one names itself, and the advice is to remove it, not the other.
        {"a kept journal that is a folder",
         [](const Folders& f) { fs::create_directory(f.book / ".kardello-done"); },
         "the journal of the last save, kept until the next, BOOK/.kardello-done, is no plain "
         "file; no file was changed. Remove .kardello-done if it came"},
        {"a control code in a name",
         [](const Folders& f) { f.journal("kardello commit 2\n\x1b]0;owned\a\nend\n"); },
         "\"?]0;owned?\", which is no file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Folders f;
        c.plant(f);
        const auto before = snapshot(f.root.path());
        std::string message = refusal(f.book);
        // The temporary directory differs from run to run, so its first mention is replaced by a
        // fixed word that the expected text can contain.
        if (const auto at = message.find(f.book.string()); at != std::string::npos)
            message.replace(at, f.book.string().size(), "BOOK");
        EXPECT_NE(message.find(c.told), std::string::npos) << message;
        EXPECT_NE(message.find("no file was changed"), std::string::npos) << message;
        // The planted journal and payload are in the snapshot too: a refusal leaves even those
        // where they were.
        EXPECT_EQ(snapshot(f.root.path()), before);
    }
}

// A journal that a power loss left zero-filled, cut short or otherwise not as written is a commit
// that never happened: it goes, with the temporaries, and the old files stand.
TEST(HostileFolder, AJournalThatFailsItsChecksumIsACommitThatNeverHappened) {
    const std::string whole = store::journalText(
        {{"Udat.kdl", "new count", std::nullopt}, {"Order.kdl", "new order", std::nullopt}}, {});
    std::string flipped = whole;
    // Turns "new count" into "New count" inside the journal. Length and layout stay right, so the
    // checksum alone can tell.
    flipped[whole.find("new count")] = 'N';
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"all zeros", std::string(whole.size(), '\0')},
        {"zeros after its first bytes", whole.substr(0, 30) + std::string(whole.size() - 30, '\0')},
        {"cut short before its checksum", whole.substr(0, whole.size() - 5)},
        {"a byte changed", flipped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Folders f;
        // The temporary holds exactly the new bytes, and still must not be taken, since the
        // journal that would vouch for it does not hold.
        writeFile(f.book / ".Udat.kdl.new", "new count");
        f.journal(c.text);
        // An empty message means recovery went on without complaint, unlike the journal of no
        // Kardello above, which is refused.
        EXPECT_EQ(refusal(f.book), "");
        EXPECT_EQ(snapshot(f.book), (std::map<std::string, std::string>{
                                        {"Order.kdl", "old order"}, {"Udat.kdl", "old count"}}));
    }
}

// A save stopped after its journal was whole: the new count renamed already, the new order not.
void stopBetweenTheRenames(const Folders& f) {
    // Udat.kdl has no temporary any more, so recovery must take a missing one as a rename already
    // made.
    writeFile(f.book / "Udat.kdl", "new count");
    writeFile(f.book / ".Order.kdl.new", "new order");
    f.journal("kardello commit 2\nUdat.kdl\nOrder.kdl\nend\n");
}

// The same save stopped before its journal was whole: nothing renamed.
void stopBeforeTheJournalWasWhole(const Folders& f) {
    writeFile(f.book / ".Udat.kdl.new", "new count");
    writeFile(f.book / ".Order.kdl.new", "new order");
    // Cut in the middle of the second name and without "end", so the old files stand and both
    // temporaries go.
    f.journal("kardello commit 2\nUdat.kdl\nOrd");
}

TEST(HostileFolder, AMovedOrCopiedBookCompletesItsSaveWhereItIsNow) {
    struct Case {
        const char* what;
        std::function<void(const Folders&)> stop;
        bool copy; // cp -a, else mv
        const char* count;
        const char* order;
    };
    const Case cases[] = {
        {"moved between the renames", stopBetweenTheRenames, false, "new count", "new order"},
        {"copied between the renames", stopBetweenTheRenames, true, "new count", "new order"},
        {"moved before the journal was whole", stopBeforeTheJournalWasWhole, false, "old count",
         "old order"},
        {"copied before the journal was whole", stopBeforeTheJournalWasWhole, true, "old count",
         "old order"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Folders f;
        c.stop(f);
        const fs::path there = f.root.path() / "there";
        if (c.copy)
            fs::copy(f.book, there, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        else
            fs::rename(f.book, there);
        // After a move there is no original to look at, and the empty map goes unused.
        const auto original = c.copy ? snapshot(f.book) : std::map<std::string, std::string>{};
        // The journal's names are relative, so they mean the files of the folder it now lies in.
        store::recoverCommit(there);
        EXPECT_EQ(readFile(there / "Udat.kdl"), c.count);
        EXPECT_EQ(readFile(there / "Order.kdl"), c.order);
        EXPECT_EQ(snapshot(there).size(), 2u) << "journal and temporaries gone";
        // Nothing written where the book came from.
        if (c.copy) {
            EXPECT_EQ(snapshot(f.book), original);
        } else {
            EXPECT_FALSE(fs::exists(f.book));
        }
    }
}

TEST(HostileFolder, AnEarlierVersionsJournalIsCompletedInItsOwnFolderOnly) {
    const Folders f;
    writeFile(f.book / "Udat.kdl", "new count");
    writeFile(f.book / ".Order.kdl.new", "new order");
    // Full paths tie this journal to the folder it was written in; a copy of it still names the
    // files of the original.
    f.journal("kardello commit 1\n" + (f.book / "Udat.kdl").string() + "\t" +
              (f.book / ".Udat.kdl.new").string() + "\n" + (f.book / "Order.kdl").string() + "\t" +
              (f.book / ".Order.kdl.new").string() + "\nend\n");
    const fs::path copy = f.root.path() / "copy";
    fs::copy(f.book, copy, fs::copy_options::recursive);

    // The copy names the original's files: it is refused, and the original is not touched.
    const auto before = snapshot(f.root.path());
    EXPECT_NE(refusal(copy).find("open the book once where it was"), std::string::npos);
    // Taken from the root, so it covers the copy and the original together.
    EXPECT_EQ(snapshot(f.root.path()), before);

    // The refused copy has not spoilt the original, whose save can still be completed from its own
    // journal.
    store::recoverCommit(f.book);
    EXPECT_EQ(readFile(f.book / "Order.kdl"), "new order");
    EXPECT_EQ(snapshot(f.book).size(), 2u);
}

TEST(HostileFolder, ABookLinkedToAnotherDiskIsCompletedBesideItsFiles) {
    const Folders f;
    // A plain directory plays the other disk. The link targets below are absolute, so they hold
    // when the book's folder is moved.
    const fs::path disk = f.root.path() / "disk";
    fs::create_directory(disk);
    for (const char* name : {"Udat.kdl", "Order.kdl"}) {
        fs::rename(f.book / name, disk / name);
        fs::create_symlink(disk / name, f.book / name);
    }
    // The temporaries lie beside the real files, not beside the links, because a rename cannot
    // cross from one file system to another.
    writeFile(disk / ".Udat.kdl.new", "new count");
    writeFile(disk / ".Order.kdl.new", "new order");
    f.journal("kardello commit 2\nUdat.kdl\nOrder.kdl\nend\n");
    // Moved, links and all: the links still lead to the disk.
    const fs::path moved = f.root.path() / "moved";
    fs::rename(f.book, moved);
    store::recoverCommit(moved);
    EXPECT_EQ(readFile(disk / "Udat.kdl"), "new count");
    EXPECT_EQ(readFile(disk / "Order.kdl"), "new order");
    // The rename went to the link's target; done on the link's own name, it would have left a
    // plain file here.
    EXPECT_TRUE(fs::is_symlink(moved / "Udat.kdl"));
    EXPECT_EQ(snapshot(disk).size(), 2u);
    EXPECT_FALSE(fs::exists(moved / ".kardello-commit"));
}

} // namespace
