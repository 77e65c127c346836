/*
 * Follows a BookChange from the names it appends to the commit that counts, files and saves them,
 * or to the undoing of it all. Appended names reach the record file straight away, while replaced
 * records and an extra file wait for the commit. The tests therefore compare the bytes of the
 * book's files, taken before the change, with those found at each stage, and the held counts and
 * order likewise. Commit reports whether there was a count to save, and takeBack returns the book
 * to its former state unless the save is already decided or done.
 */
#include "store/book_change.hpp"

#include "platform/run_failure.hpp"
#include "support/store_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using store::AddressRecord;
using store::BookChange;
using store::kRecordFile;
using store::kRecordLength;
using store::kSortIndexFile;
using store::kUserDataFile;
using testing_support::filedOrder;
using testing_support::FilingBook;
using testing_support::heldUser;
using testing_support::person;
using testing_support::startsText;

// A commit that adds names stores this as the book's last use date.
constexpr std::string_view kToday = "02-03-1991";

// Joins the raw records in the order given, which is just what an append should add to the end of
// the record file.
std::string bytesOf(const std::vector<AddressRecord>& records) {
    std::string bytes;
    for (const auto& r : records)
        bytes.append(r.bytes.begin(), r.bytes.end());
    return bytes;
}

// The inode number tells a new file renamed over the old name from the old file written in place,
// which equal bytes could not.
ino_t inodeOf(const std::filesystem::path& file) {
    struct stat st {};
    ::stat(file.c_str(), &st);
    return st.st_ino;
}

// The bytes of a book's three files, to tell whether a change touched them.
struct Files {
    // The files are read here and now, so this has to be built before the change under test writes
    // anything.
    explicit Files(const FilingBook& book)
        : records(book.file(kRecordFile)), order(book.file(kSortIndexFile)),
          userData(book.file(kUserDataFile)) {}
    std::string records, order, userData;
};

// The add flow writes each name as its form ends, an import and a sync all of them in one write:
// either way they are on the disk at once, and counted and filed only by the commit.
TEST(BookChange, NamesAppendedAreWrittenAtOnceAndCountedAtTheCommit) {
    // Zeller comes before Adams on purpose: record order and alphabetical order then differ, and
    // the test can tell one from the other.
    const std::vector<AddressRecord> names = {person("Zeller"), person("Adams")};
    using Append = std::function<void(FilingBook&, BookChange&)>;
    struct Case {
        const char* what;
        Append append;
    };
    const Case cases[] = {
        {"one at a time from the record buffer",
         [&](FilingBook& book, BookChange& change) {
             for (const auto& name : names) {
                 // The append takes whatever the buffer holds at that moment, so each name must be
                 // put there before its call.
                 book.records().buffer = name;
                 change.appendRecordBuffer();
             }
         }},
        {"in one write", [&](FilingBook&, BookChange& change) { change.append(names); }},
        {"in two writes",
         [&](FilingBook&, BookChange& change) {
             change.append(std::span(names).first(1));
             change.append(std::span(names).last(1));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilingBook book;
        book.write({person("Baker"), person("Young")});
        const Files before(book);

        BookChange change(book);
        // Two reserved records and two names are counted, so the next is 5. After the appends it
        // is 7 while the held count is still 4: the change keeps its own tally of what it has
        // written.
        EXPECT_EQ(change.nextRecord(), 5);
        c.append(book, change);
        EXPECT_EQ(change.nextRecord(), 7);
        EXPECT_EQ(book.file(kRecordFile), before.records + bytesOf(names));
        EXPECT_EQ(book.user().recordCount, 4);
        EXPECT_EQ(book.file(kUserDataFile), before.userData);
        EXPECT_EQ(book.file(kSortIndexFile), before.order);

        EXPECT_TRUE(change.commit(kToday, book.log));
        EXPECT_EQ(book.log.filed, (std::vector<std::string>{"Zeller", "Adams"}));
        EXPECT_FALSE(book.records().isOpen());
        // A second book loaded from the folder shows what was really saved, not just what the
        // first one holds in memory.
        store::Book reopened(book.dir());
        reopened.load();
        EXPECT_EQ(reopened.user().recordCount, 6);
        EXPECT_EQ(reopened.user().sortedCount, 6);
        EXPECT_EQ(reopened.user().lastUseDate, kToday);
        // Zeller is record 5 and Adams record 6. Adams goes in front of Baker and Young, and
        // Zeller stays last.
        EXPECT_EQ(filedOrder(reopened), (std::vector<int>{6, 3, 4, 5}));
        EXPECT_EQ(startsText(reopened.index()), "A=3 B=4 Y=5 Z=6");
        EXPECT_EQ(reopened.index().position, book.index().position);
    }
}

// Records 1 and 2 are reserved even in a book whose count says it lacks them.
TEST(BookChange, NamesGoAfterTheReservedRecordsWhateverTheCountSays) {
    for (int count : {0, 1, 2}) {
        SCOPED_TRACE(count);
        FilingBook book;
        book.write({});
        // Only the held count is lowered; the record file still has its two reserved records.
        heldUser(book).recordCount = static_cast<std::int16_t>(count);
        BookChange change(book);
        EXPECT_EQ(change.nextRecord(), 3);
        change.append(std::vector{person("Adams")});
        change.commit(kToday);
        // The offset skips the two reserved records, so the new name must begin exactly at the
        // third.
        EXPECT_EQ(book.file(kRecordFile).substr(2 * kRecordLength), bytesOf({person("Adams")}));
        EXPECT_EQ(book.user().recordCount, 3);
        EXPECT_EQ(book.index().position[1], 1);
        EXPECT_EQ(book.index().position[2], 2);
        EXPECT_EQ(filedOrder(book), (std::vector<int>{3}));
    }
}

// An add that never ended (a closed window) leaves its names uncounted: the next add begins at
// the same record and shows what is there.
TEST(BookChange, AChangeNeverCommittedLeavesItsNamesUncountedForTheNext) {
    FilingBook book;
    book.write({person("Baker")});
    const Files before(book);
    {
        // The change goes out of scope without a commit, and its end neither cuts the record file
        // nor touches the count.
        BookChange dropped(book);
        dropped.append(std::vector{person("Adams"), person("Cole")});
    }
    EXPECT_EQ(book.file(kRecordFile), before.records + bytesOf({person("Adams"), person("Cole")}));
    EXPECT_EQ(book.user().recordCount, 3);
    EXPECT_EQ(book.file(kUserDataFile), before.userData);

    BookChange next(book);
    // The count is still 3, so the next record is 4, where the dropped change left Adams.
    EXPECT_EQ(next.nextRecord(), 4);
    book.records().readRecord(next.nextRecord());
    EXPECT_EQ(book.records().buffer.bytes, person("Adams").bytes);
}

// The sync's changed names reach the disk only in the commit, in a record file written whole and
// renamed over the old one: a name written in place and torn by a power loss would be neither.
TEST(BookChange, RecordsReplacedAreCommittedInANewRecordFile) {
    const AddressRecord changed = person("Young", "Zoe", "555-0199");
    struct Case {
        const char* what;
        std::vector<AddressRecord> added;
    };
    const Case cases[] = {{"alone: no count to save", {}},
                          {"with names appended", {person("Adams")}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilingBook book;
        book.write({person("Baker"), person("Young"), person("Moss")});
        const Files before(book);
        const ino_t file = inodeOf(book.dir() / kRecordFile);

        BookChange change(book);
        change.append(c.added);
        // The number is a record number, not a position in the order: Baker is 3, Young 4 and Moss
        // 5.
        const store::NumberedRecord changes[] = {{4, changed}};
        change.replace(changes);
        // Only the appended names have reached the file so far; record 4 is still the old Young.
        EXPECT_EQ(book.file(kRecordFile), before.records + bytesOf(c.added));
        EXPECT_EQ(change.commit(kToday), !c.added.empty());

        // The first three records are kept, the changed one takes the place of the fourth, and the
        // old bytes go on from the fifth, with any appended names last.
        EXPECT_EQ(book.file(kRecordFile),
                  before.records.substr(0, 3 * kRecordLength) + bytesOf({changed}) +
                      before.records.substr(4 * kRecordLength) + bytesOf(c.added));
        // The new file exists beside the old one until the rename, so it cannot have been given
        // the same inode number.
        EXPECT_NE(inodeOf(book.dir() / kRecordFile), file);
        // Replacing a record alone alters neither the count nor the order, so these two files must
        // change only when names were added too.
        EXPECT_EQ(book.file(kUserDataFile) == before.userData, c.added.empty());
        EXPECT_EQ(book.file(kSortIndexFile) == before.order, c.added.empty());
    }
}

TEST(BookChange, CarriesOneMoreFileOfTheFolderInItsCommit) {
    struct Case {
        const char* what;
        std::vector<AddressRecord> added;
    };
    const Case cases[] = {{"alone", {}}, {"with names appended", {person("Adams")}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilingBook book;
        book.write({person("Baker")});
        const Files before(book);

        BookChange change(book);
        change.append(c.added);
        // The contents are handed over now and held back, as the check below shows, until the
        // commit.
        change.alsoCommit("Sync.kdl", "the state\n");
        EXPECT_FALSE(std::filesystem::exists(book.dir() / "Sync.kdl"));
        change.commit(kToday);
        EXPECT_EQ(book.file("Sync.kdl"), "the state\n");
        EXPECT_EQ(book.file(kUserDataFile) == before.userData, c.added.empty());
    }
}

TEST(BookChange, ACommitOfNothingWritesNothing) {
    FilingBook book;
    book.write({person("Baker")});
    const Files before(book);
    BookChange change(book);
    // No name was added, so the result is false and the log sees no filing begin. No journal is
    // left behind either.
    EXPECT_FALSE(change.commit(kToday, book.log));
    EXPECT_EQ(book.log.begun, 0);
    EXPECT_EQ(book.file(kRecordFile), before.records);
    EXPECT_EQ(book.file(kUserDataFile), before.userData);
    EXPECT_EQ(book.file(kSortIndexFile), before.order);
    EXPECT_FALSE(std::filesystem::exists(book.dir() / ".kardello-commit"));
}

TEST(BookChange, AFailedRunLeavesNoRecordAfterTheCountedOnes) {
    struct Case {
        const char* what;
        std::function<void(FilingBook&, BookChange&)> run; // what the change did before it failed
        // Whether takeBack may undo the run. Once the journal is whole or the count is saved,
        // cutting the names off would leave the count pointing at records that are gone.
        bool takenBack;
    };
    const Case cases[] = {
        {"two names written, then the save failed",
         [](FilingBook&, BookChange& change) {
             change.append(std::vector{person("Ames"), person("Cole")});
         },
         true},
        {"the second name torn by a full disk",
         [](FilingBook& book, BookChange& change) {
             change.append(std::vector{person("Ames")});
             // This goes round the change, so takeBack has to remove bytes the change never
             // counted, and a part of a record at that.
             std::ofstream(book.dir() / store::kRecordFile, std::ios::binary | std::ios::app)
                 << "Mr          Bo";
         },
         true},
        {"the save decided: its journal is whole, and the next start completes it",
         [](FilingBook& book, BookChange& change) {
             change.append(std::vector{person("Ames")});
             // The journal lists the files still to be put in place, and its last line marks it as
             // whole. Its presence alone must keep takeBack from undoing anything.
             testing_support::writeFile(book.dir() / ".kardello-commit",
                                        "kardello commit 2\nUdat.kdl\nOrder.kdl\nend\n");
         },
         false},
        {"the save done: the count on the disk needs the records",
         [](FilingBook&, BookChange& change) {
             change.append(std::vector{person("Ames")});
             change.commit(kToday);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilingBook book;
        book.write({person("Baker")});
        const std::string before = book.file(store::kRecordFile);
        const store::UserData user = book.user();
        const store::SortIndex index = book.index();

        BookChange change(book);
        c.run(book, change);
        // The state after the run is kept as well, since the decided and finished saves must come
        // through takeBack unchanged.
        const std::string written = book.file(store::kRecordFile);
        const store::UserData userNow = book.user();
        const store::SortIndex indexNow = book.index();
        change.takeBack();
        EXPECT_EQ(book.file(store::kRecordFile), c.takenBack ? before : written);
        EXPECT_EQ(book.user(), c.takenBack ? user : userNow);
        EXPECT_EQ(book.index(), c.takenBack ? index : indexNow);
    }
}

// A commit that fails before it is decided takes the change back by itself: the count and the
// order as they were, no record after the counted ones, and no file of the change saved.
TEST(BookChange, AFailedCommitTakesTheChangeBack) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        // Runs once the change is fully prepared, so that the commit is the step that fails.
        std::function<void(FilingBook&, BookChange&)> spoil;
    };
    const Case cases[] = {
        {"the order cannot be replaced",
         [](FilingBook& book, BookChange&) {
             // A file cannot be renamed over a directory, so putting the new order in place is
             // bound to fail.
             fs::remove(book.dir() / kSortIndexFile);
             fs::create_directory(book.dir() / kSortIndexFile);
         }},
        {"the extra file is none of the book's folder",
         [](FilingBook&, BookChange& change) { change.alsoCommit("../notes.txt", "x"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilingBook book;
        book.write({person("Baker")});
        const Files before(book);
        const store::UserData user = book.user();
        const store::SortIndex index = book.index();

        BookChange change(book);
        change.append(std::vector{person("Adams")});
        const store::NumberedRecord changes[] = {{3, person("Baker", "Al")}};
        change.replace(changes);
        change.alsoCommit("Sync.kdl", "the state\n");
        c.spoil(book, change);
        // The bad file name is refused here too, not when it was handed over: an exception from
        // spoil would have ended the test.
        EXPECT_THROW(change.commit(kToday), platform::RunFailure);

        EXPECT_EQ(book.user(), user);
        EXPECT_EQ(book.index(), index);
        EXPECT_EQ(book.file(kRecordFile), before.records);
        // The order file is not compared, because the first case has put a directory in its place.
        EXPECT_EQ(book.file(kUserDataFile), before.userData);
        EXPECT_FALSE(fs::exists(book.dir() / "Sync.kdl"));
        EXPECT_FALSE(fs::exists(book.dir() / ".kardello-commit"));
    }
}

// 500 names in all: what does not fit is refused whole, before anything is written.
TEST(BookChange, AFullBookTakesNoMoreNames) {
    // Of the 500 records two are reserved, which leaves 498 for names. With 497 in the book one
    // more fits, and two are refused together.
    struct Case {
        int inBook; // names after the two reserved records
        int added;
        const char* refusal; // empty: added
    };
    const Case cases[] = {
        {497, 1, ""},
        {497, 2, "no room for 2 names; the book has room for 1"},
        {498, 1, "no room for 1 names; the book has room for 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.inBook) + " + " + std::to_string(c.added));
        std::vector<AddressRecord> names;
        for (int i = 0; i < c.inBook; ++i)
            names.push_back(person("N" + std::to_string(i)));
        FilingBook book;
        book.write(names);
        const Files before(book);

        BookChange change(book);
        EXPECT_EQ(change.room(), 498 - c.inBook);
        const std::vector<AddressRecord> added(static_cast<std::size_t>(c.added), person("New"));
        if (*c.refusal == '\0') {
            change.append(added);
            EXPECT_EQ(change.room(), 0);
            change.commit(kToday);
            EXPECT_EQ(book.user().recordCount, 500);
            continue;
        }
        try {
            change.append(added);
            // Reached only if the append did not throw.
            ADD_FAILURE() << "appended";
        } catch (const platform::RunFailure& failure) {
            EXPECT_EQ(std::string(failure.what()), c.refusal);
        }
        // Even the one name that would have fitted must not have been written.
        EXPECT_EQ(book.file(kRecordFile), before.records);
        EXPECT_EQ(book.user().recordCount, 2 + c.inBook);
    }
}

} // namespace
