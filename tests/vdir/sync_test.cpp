/*
 * Runs whole syncs between a book on disk and a folder of cards, and judges them by the files left
 * behind, the counts and notes of the returned plan, and the saved Sync.kdl. Most tests start from
 * Synced, whose first sync gives the book its identity and writes a card for each of its three
 * names. They then change the book or the folder behind the sync's back and sync again. Records
 * are numbered from 1 and the names start at 3, so Lee is 3, Baker 4, Young 5 and the first name
 * added 6.
 */
#include "vdir/sync_book.hpp"

#include "support/store_fixture.hpp"
#include "vdir/record_card.hpp"
#include "vdir/sync_state.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using testing_support::person;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

// Every file of a directory with its bytes.
std::map<std::string, std::string> filesOf(const fs::path& dir) {
    // The map sorts by file name, so two snapshots compare equal whatever order the directory is
    // listed in. Subdirectories are not descended into.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir))
        files[entry.path().filename().string()] = readFile(entry.path());
    return files;
}

// A book of three names and an empty folder beside it, synced as kardello-sync does.
struct Synced {
    testing_support::FilingBook book;
    TempDir cards;

    Synced() {
        book.write(
            {person("Lee", "Ann", "555-0100"), person("Baker", "Tom"), person("Young", "Zoe")});
    }

    // Loads the book anew on each call, so bytes a test has changed on disk are seen and nothing
    // is carried over in memory. Default options leave the groups unset, which keeps the choice
    // saved earlier; an empty list clears it. The date is fixed so that a test can look for it in
    // the book.
    vdir::SyncPlan sync(vdir::SyncOptions options = {}) {
        store::Book fresh(book.dir());
        fresh.load();
        return vdir::syncBook(fresh, cards.path(), options, "02-03-1991");
    }
    // Needs a saved state: the optional is dereferenced unchecked, so call this, and card(), after
    // a sync or keepIdentity.
    std::string uid(int n) const { return vdir::bookUid(vdir::loadSyncState(book.dir())->book, n); }
    // Holds for cards the sync itself wrote. A name that came in from a card stays with that
    // card's file, such as new.vcf.
    fs::path card(int n) const { return cards.path() / (uid(n) + ".vcf"); }
};

TEST(SyncBook, WritesTheNamesAsCardsBesideABookItLeavesAsItWas) {
    Synced s;
    // Taken before the sync, so that once Sync.kdl is set aside every other file of the book must
    // match it byte for byte.
    const auto book = filesOf(s.book.dir());
    s.sync();
    auto after = filesOf(s.book.dir());
    ASSERT_EQ(after.count("Sync.kdl"), 1u);
    after.erase("Sync.kdl");
    EXPECT_EQ(after, book);
    const auto cards = filesOf(s.cards.path());
    EXPECT_EQ(cards.size(), 3u);
    // The line breaks on both sides make this match the whole N line, not the tail of another one.
    EXPECT_NE(readFile(s.card(3)).find("\r\nN:Lee;Ann;;;\r\n"), std::string::npos);

    const auto state = readFile(s.book.dir() / "Sync.kdl");
    // With nothing changed on either side, a second sync must leave both the cards and the state
    // file byte for byte the same.
    const vdir::SyncPlan again = s.sync();
    EXPECT_EQ(again.counts.written, 0);
    EXPECT_EQ(filesOf(s.cards.path()), cards);
    EXPECT_EQ(readFile(s.book.dir() / "Sync.kdl"), state);
}

// What a folder from elsewhere may hold: nothing of it blocks the sync, is read without bound,
// or leads a write out of the folder; each is told, and the rest syncs.
TEST(SyncBook, AHostileFolderNeverLeadsOutOfItNorBlocks) {
    Synced s;
    s.sync();
    const TempDir elsewhere;
    const fs::path outside = elsewhere.path() / "profile";
    // Carries the UID of record 3, so the sync takes the linked file for Lee's card and has a
    // reason to write to it once the book changes.
    writeFile(outside, "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:" + s.uid(3) +
                           "\r\nN:Lee;Ann;;;\r\nTEL;TYPE=home:555-0100\r\nEND:VCARD\r\n");
    // Ann's card becomes a link out of the folder, holding what the folder held.
    fs::remove(s.card(3));
    fs::create_symlink(outside, s.card(3));
    ASSERT_EQ(::mkfifo((s.cards.path() / "fifo.vcf").c_str(), 0600), 0);
    fs::create_directory(s.cards.path() / "folder.vcf");
    {
        std::ofstream huge(s.cards.path() / "huge.vcf");
        // Seeking to 2^30 and writing one byte gives a size of 1073741825 bytes, far over the 16
        // MB limit, with hardly any disk used. The block closes the stream, so the byte is on disk
        // before the sync.
        huge.seekp(std::streamoff{1} << 30); // a gigabyte of nothing, sparse
        huge << "x";
    }
    // A name changed in the book would be written over its card.
    {
        // Opening for both reading and writing keeps the existing records; writing alone would
        // truncate the file.
        std::fstream records(s.book.dir() / store::kRecordFile,
                             std::ios::in | std::ios::out | std::ios::binary);
        // Record n starts at (n - 1) * kRecordLength, so two lengths in is record 3, Lee.
        records.seekp(2 * store::kRecordLength);
        records.write(person("Lee", "Annie", "555-0100").bytes.data(), store::kRecordLength);
    }

    const vdir::SyncPlan plan = s.sync();
    // The FIFO, the directory and the huge file. The link is not among them, since its content is
    // read.
    EXPECT_EQ(plan.counts.unreadable, 3);
    std::string notes;
    for (const std::string& note : plan.notes)
        notes += note + "\n";
    for (const char* told : {"fifo.vcf: cannot be read (", "is no regular file",
                             "folder.vcf:", "huge.vcf: cannot be read (", "is larger than 16 MB",
                             "a symbolic link, read but never written through"})
        EXPECT_NE(notes.find(told), std::string::npos) << told << " in " << notes;
    EXPECT_EQ(readFile(outside).find("Annie"), std::string::npos) << "written through the link";
    // The link must not be replaced by a regular file either.
    EXPECT_TRUE(fs::is_symlink(s.card(3)));
}

// UIDs are made from the book's identity, so it has to survive a state that lists no names; a new
// one at each sync would give later names different UIDs.
TEST(SyncBook, KeepsTheIdentityOfABookWithoutNames) {
    TempDir dir, cards;
    testing_support::writeBook(dir.path(), {});
    store::Book book(dir.path());
    book.load();
    vdir::syncBook(book, cards.path(), {}, "02-03-1991");
    const auto first = vdir::loadSyncState(dir.path());
    // Stops the test here if no state was saved, since first is dereferenced below.
    ASSERT_TRUE(first);
    vdir::syncBook(book, cards.path(), {}, "02-03-1991");
    EXPECT_EQ(vdir::loadSyncState(dir.path())->book, first->book);
}

TEST(SyncBook, ChangesANameInPlaceAndFilesANewOneInOneCommit) {
    Synced s;
    s.sync();
    std::string card = readFile(s.card(4));
    // 11 is the length of "N:Baker;Tom". If the card did not hold that text, find would return
    // npos and replace would throw.
    card.replace(card.find("N:Baker;Tom"), 11, "N:Baker;Thomas");
    writeFile(s.card(4), card);
    writeFile(s.cards.path() / "new.vcf",
              "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:phone-1\r\nN:Adams;Al;;;\r\nEND:VCARD\r\n");
    const std::string records = s.book.file(store::kRecordFile);
    // Taken after both edits, so the comparison further down proves that the sync wrote nothing
    // back to the folder.
    const auto cards = filesOf(s.cards.path());

    s.sync();
    const std::string now = s.book.file(store::kRecordFile);
    // Five records become six: the changed name reuses its own record and the new one is appended.
    ASSERT_EQ(now.size(), records.size() + store::kRecordLength);
    constexpr int kLength = store::kRecordLength;
    EXPECT_EQ(now.substr(0, 3 * kLength), records.substr(0, 3 * kLength));
    // Offset 3 * kLength is record 4, Baker. The checks around it show records 1 to 3 and 5
    // unchanged, and the last one shows Adams as record 6.
    EXPECT_EQ(now.substr(3 * kLength, kLength),
              std::string(person("Baker", "Thomas").bytes.data(), kLength));
    EXPECT_EQ(now.substr(4 * kLength, kLength), records.substr(4 * kLength, kLength));
    EXPECT_EQ(now.substr(5 * kLength), std::string(person("Adams", "Al").bytes.data(), kLength));
    EXPECT_EQ(filesOf(s.cards.path()), cards); // the folder had it all

    store::Book reopened(s.book.dir());
    reopened.load();
    // The count takes in the two records ahead of the names: 2 + 4 names = 6.
    EXPECT_EQ(reopened.user().recordCount, 6);
    EXPECT_EQ(reopened.user().lastUseDate, "02-03-1991");
    // Adams before Baker; Baker keeps its place, as a name changed with F2 does.
    EXPECT_EQ(testing_support::filedOrder(reopened), (std::vector<int>{6, 4, 3, 5}));
    // The new card is now tied to record 6, so another sync must not add it a second time.
    EXPECT_EQ(s.sync().counts.added, 0);
}

TEST(SyncBook, RefusesAnotherFolderUnlessToldAndThenFindsTheCardsThere) {
    Synced s;
    s.sync();
    TempDir moved;
    // Copies the cards under the same names, so the new folder holds the same UIDs as the old one.
    for (const auto& [name, text] : filesOf(s.cards.path()))
        writeFile(moved.path() / name, text);
    const auto state = readFile(s.book.dir() / "Sync.kdl");
    store::Book book(s.book.dir());
    book.load();
    EXPECT_THROW(vdir::syncBook(book, moved.path(), {}, "02-03-1991"), vdir::OtherFolder);
    // The refusal must come before anything is saved, or the next sync would already take the new
    // folder as its own.
    EXPECT_EQ(readFile(s.book.dir() / "Sync.kdl"), state);

    const vdir::SyncPlan plan =
        vdir::syncBook(book, moved.path(), {.newFolder = true}, "02-03-1991");
    // All three cards are matched to their names where they lie, so none has to be written again.
    EXPECT_EQ(plan.counts.found, 3);
    EXPECT_EQ(plan.counts.written, 0);
    EXPECT_EQ(vdir::loadSyncState(s.book.dir())->folder, moved.path().string());
}

TEST(SyncBook, AnExportedCardAndASyncedOneAreOneContact) {
    Synced s;
    // An export before the first sync makes the identity; the sync takes it, and its folder.
    const vdir::SyncState exported = vdir::keepIdentity(s.book.dir());
    EXPECT_EQ(exported.folder, "");
    // The first call saves the identity it makes; the second must return that same state, not a
    // fresh one.
    EXPECT_EQ(vdir::keepIdentity(s.book.dir()), exported);
    s.sync();
    EXPECT_EQ(vdir::loadSyncState(s.book.dir())->book, exported.book);
    EXPECT_NE(readFile(s.card(3)).find("\r\nUID:" + vdir::nameUid(exported, 3) + "\r\n"),
              std::string::npos);
    // A name that came from the phone keeps the phone's UID.
    writeFile(s.cards.path() / "new.vcf",
              "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:phone-1\r\nN:Adams;Al;;;\r\nEND:VCARD\r\n");
    s.sync();
    // Three names take records 3 to 5, so the card from the phone became record 6.
    EXPECT_EQ(vdir::nameUid(vdir::keepIdentity(s.book.dir()), 6), "phone-1");
}

// Cards as a CardDAV server hands them to vdirsyncer: Nextcloud's (3.0, by sabre/vobject) with
// CATEGORIES; an iCloud group card, whose members are urn:uuid: of Apple's plain UIDs; a vCard 4.0
// group card (RFC 6350) of MEMBER lines.
std::string nextcloudCard(const std::string& uid, const std::string& family,
                          const std::string& first, const std::string& categories) {
    // Empty categories leave the CATEGORIES line out instead of writing an empty one.
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Sabre//Sabre VObject 4.5.4//EN\r\nUID:" + uid +
           "\r\nFN:" + first + " " + family + "\r\nN:" + family + ";" + first + ";;;\r\n" +
           (categories.empty() ? "" : "CATEGORIES:" + categories + "\r\n") + "END:VCARD\r\n";
}

TEST(SyncBook, TakesNewCardsOnlyFromTheGroupsChosenAndKeepsTheChoice) {
    Synced s;
    s.sync();
    const auto put = [&](const std::string& file, const std::string& text) {
        writeFile(s.cards.path() / file, text);
    };
    // 596 club members, with files club-1001 to club-1596, plus the four single contacts below
    // make 600 new cards. The two group cards describe groups and are not counted as contacts.
    for (int i = 1; i <= 596; ++i) {
        const std::string n = std::to_string(1000 + i);
        put("club-" + n + ".vcf", nextcloudCard("club-" + n, "Member" + n, "Club", "Club"));
    }
    // In two groups at once: Club counts it as its 597th card, and choosing Friends alone is
    // enough to let it in.
    put("chen.vcf", nextcloudCard("nc-chen", "Chen", "Mia", "Friends,Club"));
    put("dubois.vcf", nextcloudCard("nc-dubois", "Dubois", "L\u00e9a", "FRIENDS"));
    // The UID is plain and in capitals, while the family card names it as a member with urn:uuid:
    // and in small letters. The match has to bridge both differences.
    put("okafor.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Apple Inc.//iOS 17.2//EN\r\n"
                      "N:Okafor;Ngozi;;;\r\nFN:Ngozi Okafor\r\n"
                      "UID:0F3C2A1B-7D4E-4C1A-9B8E-2F6D5A4C3B21\r\nEND:VCARD\r\n");
    put("nakamura.vcf",
        nextcloudCard("urn:uuid:5d1e8f7a-3b2c-4e9d-8a6f-1c0b9e8d7f6a", "Nakamura", "Ken", "Work"));
    put("family.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Apple Inc.//iOS 17.2//EN\r\n"
                      "N:Family\r\nFN:Family\r\nX-ADDRESSBOOKSERVER-KIND:group\r\n"
                      "X-ADDRESSBOOKSERVER-MEMBER:urn:uuid:0f3c2a1b-7d4e-4c1a-9b8e-2f6d5a4c3b21\r\n"
                      "UID:8A7B6C5D-0000-4000-8000-00000000F00D\r\nEND:VCARD\r\n");
    put("freres.vcf", "BEGIN:VCARD\r\nVERSION:4.0\r\nKIND:group\r\nFN:Fr\u00e8res\r\n"
                      "MEMBER:urn:uuid:5d1e8f7a-3b2c-4e9d-8a6f-1c0b9e8d7f6a\r\n"
                      "UID:urn:uuid:9e8d7c6b-0000-4000-8000-0000000000aa\r\nEND:VCARD\r\n");
    const auto familyNames = [&] {
        // Reads the names back from disk in record order, not in filed order, and starts at index
        // 2 to skip the two records ahead of the names.
        store::Book book(s.book.dir());
        book.load();
        std::vector<std::string> names;
        const auto records = book.readRecords();
        for (std::size_t i = 2; i < records.size(); ++i)
            names.push_back(store::trimTrailingBlanks(records[i].field(store::Field::family_name)));
        return names;
    };
    using Texts = std::vector<std::string>;

    // Too many for the book: none is added, and the groups say which to choose.
    vdir::SyncPlan plan = s.sync();
    // All 600 wait, although 495 would fit: the sync does not pick some of them by itself. The 495
    // is 500 less the five records the book already has.
    EXPECT_EQ(plan.counts.waiting, 600);
    EXPECT_EQ(plan.notes, (Texts{"600 new cards in the folder, and the book has room for 495 "
                                 "(500 names in all): none is added; choose the groups to take "
                                 "with --group (--list-groups shows them)"}));
    // Friends and FRIENDS are counted as one group, which gives it two cards, Chen and Dubois.
    EXPECT_EQ(plan.groups.lines("card", "cards", plan.room),
              (Texts{"Club: 597 cards, 597 not in the book", "Family: 1 card, 1 not in the book",
                     "Fr\u00e8res: 1 card, 1 not in the book",
                     "Friends: 2 cards, 2 not in the book", "Work: 1 card, 1 not in the book",
                     "The book has room for 495 more (500 names in all)."}));

    // By CATEGORIES, without case and marks, and by the members of both kinds of group card; the
    // names in step already stay, whatever their groups.
    plan = s.sync({.groups = Texts{"friends", "FRERES", "Family"}});
    EXPECT_EQ(familyNames(),
              (Texts{"Lee", "Baker", "Young", "Chen", "Dubois", "Nakamura", "Okafor"}));
    EXPECT_EQ(plan.counts.outsideGroups, 596);
    // The book takes the name but not its categories, so each card that has some gets a second
    // note. Okafor's has none and gets one note.
    EXPECT_EQ(plan.notes,
              (Texts{"Chen, Mia (chen.vcf): new in the folder: added to the book",
                     "Chen, Mia (chen.vcf): categories Friends,Club left out",
                     "Dubois, L\u00e9a (dubois.vcf): new in the folder: added to the book",
                     "Dubois, L\u00e9a (dubois.vcf): categories FRIENDS left out",
                     "Nakamura, Ken (nakamura.vcf): new in the folder: added to the book",
                     "Nakamura, Ken (nakamura.vcf): categories Work left out",
                     "Okafor, Ngozi (okafor.vcf): new in the folder: added to the book"}));
    // The groups are saved as they were typed, not in the spelling found on the cards.
    EXPECT_EQ(vdir::loadSyncState(s.book.dir())->groups, (Texts{"friends", "FRERES", "Family"}));

    // The choice is kept; a card that leaves its group is told, and its name stays.
    writeFile(s.cards.path() / "chen.vcf", nextcloudCard("nc-chen", "Chen", "Mia", "Club"));
    writeFile(s.cards.path() / "family.vcf",
              "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Family\r\nFN:Family\r\n"
              "X-ADDRESSBOOKSERVER-KIND:group\r\nUID:8A7B6C5D-0000-4000-8000-00000000F00D\r\n"
              "END:VCARD\r\n");
    plan = s.sync();
    const std::string left = ": its card left the groups chosen (friends, FRERES and Family): the "
                             "name stays in the book, in step with its card";
    EXPECT_EQ(plan.notes, (Texts{"Chen, Mia" + left, "Okafor, Ngozi" + left}));
    EXPECT_EQ(plan.counts.added, 0);
    EXPECT_EQ(familyNames().size(), 7u);
    // A departure is told once; the next sync has nothing more to say about it.
    EXPECT_TRUE(s.sync().notes.empty());

    // Every group again: more than fit.
    plan = s.sync({.groups = Texts{}});
    // Chen is in the book by now, so the 596 club members are what waits, and they still do not
    // fit.
    EXPECT_EQ(plan.counts.waiting, 596);
    // The cleared choice is saved even though this sync added no names.
    EXPECT_TRUE(vdir::loadSyncState(s.book.dir())->groups.empty());
}

// The plan still counts the three cards a real run would write, but neither the cards nor the
// state file may appear. Without a state there is no identity, so uid() and card() cannot be used
// here.
TEST(SyncBook, ADryRunWritesNothing) {
    Synced s;
    const vdir::SyncPlan plan = s.sync({.write = false});
    EXPECT_EQ(plan.counts.written, 3);
    EXPECT_TRUE(filesOf(s.cards.path()).empty());
    EXPECT_FALSE(fs::exists(s.book.dir() / "Sync.kdl"));
}

} // namespace
