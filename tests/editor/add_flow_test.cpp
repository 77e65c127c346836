/*
 * Runs the whole add flow against a real book in a temporary directory: queued keystrokes drive
 * it, then the screen, the loaded program and the files on disk are checked. AddBook copies the
 * three data files before the flow starts, so a result can be stated as old contents plus what was
 * added. F10 on a form lets the flow return, while a script that runs out of keys throws
 * ScriptEnded and leaves everything as it stood. Counts include two reserved records, so the
 * default book of two names counts 4.
 */
#include "editor/add_flow.hpp"

#include "editor/edit_flow.hpp"
#include "platform/run_failure.hpp"
#include "store/sort_index.hpp"
#include "store/user_data.hpp"
#include "support/book_fixture.hpp"
#include "support/editor_fixture.hpp"

#include <gtest/gtest.h>

namespace {

using editor::addNames;
using platform::Attr;
using platform::ScriptEnded;
using store::AddressRecord;
using store::Field;
using store::fieldNumber;
using store::kRecordFile;
using store::kSortIndexFile;
using store::kUserDataFile;
using testing_support::Book;
using testing_support::fieldOnScreen;
using testing_support::formOf;
using testing_support::keyF10;
using testing_support::keyIns;
using testing_support::Keys;
using testing_support::person;

std::string bytesOf(const std::vector<AddressRecord>& records) {
    std::string bytes;
    for (const auto& r : records)
        bytes.append(r.bytes.begin(), r.bytes.end());
    return bytes;
}

// The user data file of a fresh book saved on the test clock's day.
std::string userDataCounting(int count) {
    // The same number goes in twice, as the record count and the sorted count, which agree once an
    // add has ended.
    const std::string n = std::to_string(count);
    return "\"01-05-1990\"," + n + "," + n + ",\"\",5,0,0,7,7,1,15,0,5\r\n";
}

struct AddBook : Book {
    explicit AddBook(std::vector<AddressRecord> names = {person("Brown", "Al"),
                                                         person("Smith", "Jo")})
        : names(std::move(names)) {
        // The parameter hides the member and has already been moved from, so `this->` picks the
        // list that still holds the names.
        testing_support::writeBook(dir.path(), this->names);
        load();
        records = file(kRecordFile);
        order = file(kSortIndexFile);
        userData = file(kUserDataFile);
    }

    // Returns what the flow returns: true when at least one record was added. The whole script is
    // queued first, because the flow reads keys as it goes and throws ScriptEnded when none is
    // left.
    bool add(const Keys& keys) {
        testing_support::press(machine.keyboard, keys);
        return addNames(program);
    }

    std::vector<AddressRecord> names;
    std::string records, order, userData;
};

TEST(AddNames, ANewNameIsCountedFiledAndSaved) {
    AddBook book;
    EXPECT_TRUE(book.add(formOf({"", "Jane", "Adams"}) + keyF10));

    // The same book as if it had been written with the new name in it.
    testing_support::TempDir expected;
    // Adams comes last here although it sorts first: records keep the order they were typed in,
    // and only the sort index puts Adams ahead of Brown.
    testing_support::writeBook(
        expected.path(), {person("Brown", "Al"), person("Smith", "Jo"), person("Adams", "Jane")});
    EXPECT_EQ(book.file(kRecordFile), testing_support::readFile(expected.path() / kRecordFile));
    EXPECT_EQ(book.file(kSortIndexFile),
              testing_support::readFile(expected.path() / kSortIndexFile));
    EXPECT_EQ(book.file(kUserDataFile), userDataCounting(5));
    EXPECT_EQ(book.program.user().recordCount, 5);
    EXPECT_EQ(book.program.user().sortedCount, 5);
    EXPECT_FALSE(book.program.records().isOpen());
}

TEST(AddNames, OnlyCompletedFormsAreAdded) {
    auto named = [](std::string_view title) {
        return testing_support::makeRecord({{Field::title, title}});
    };
    struct Case {
        const char* name;
        Keys keys;
        std::vector<AddressRecord> added;
    };
    // Leaving fields does not add a record, so F10 after `Mr`, `Jo` and `King` drops all three.
    // Completing the form does add one, even when no text was typed, and then the new record is
    // blank.
    const Case cases[] = {
        {"F10 on a fresh form", keyF10, {}},
        {"F10 after fields were left", "Mr\rJo\rKing\r\r" + keyF10, {}},
        {"a completed form, then F10 in the next",
         formOf({"Dr"}) + "Mr\rJo\r" + keyF10,
         {named("Dr")}},
        {"two completed forms",
         formOf({"Dr"}) + formOf({"Ms"}) + keyF10,
         {named("Dr"), named("Ms")}},
        {"a form completed empty", formOf({}) + keyF10, {AddressRecord{}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AddBook book;
        EXPECT_EQ(book.add(c.keys), !c.added.empty());
        const int count = 4 + static_cast<int>(c.added.size());
        EXPECT_EQ(book.file(kRecordFile), book.records + bytesOf(c.added));
        // The user data file is saved with today's date even when nothing was added.
        EXPECT_EQ(book.file(kUserDataFile), userDataCounting(count));
        if (c.added.empty()) {
            EXPECT_EQ(book.file(kSortIndexFile), book.order);
        }
        const auto saved = store::loadSortIndex(book.dir.path(), count);
        EXPECT_EQ(saved.position, book.program.index().position);
        EXPECT_EQ(saved.letterStart, book.program.index().letterStart);
        EXPECT_FALSE(book.program.records().isOpen());
    }
}

TEST(AddNames, HeaderKeepsTheOldCountWhileFormsAreTyped) {
    AddBook book;
    // The script stops inside the second form's title, which catches the flow after a record was
    // written but before the add has ended.
    EXPECT_THROW(book.add(formOf({"", "Jane", "Adams"}) + "Mr"), ScriptEnded);
    const auto& console = book.machine.console;
    EXPECT_EQ(console.rowText(1, 32, 48), " 4 names in use. ");
    EXPECT_EQ(console.rowText(25, 1, 22), " F10 is END ADD NAMES ");
    EXPECT_EQ(console.rowText(24, 70, 78), "Insert   ");
    EXPECT_EQ(fieldOnScreen(console, fieldNumber(Field::title)), "Mr          ");
    EXPECT_EQ(fieldOnScreen(console, fieldNumber(Field::family_name)), std::string(20, ' '));
    // The completed form is in the record file already, but neither counted nor filed.
    EXPECT_EQ(book.file(kRecordFile), book.records + bytesOf({person("Adams", "Jane")}));
    EXPECT_EQ(book.file(kSortIndexFile), book.order);
    EXPECT_EQ(book.file(kUserDataFile), book.userData);
    EXPECT_EQ(book.program.user().recordCount, 4);
}

TEST(AddNames, ARecordLeftByAnAddThatNeverEndedIsShownAgain) {
    AddBook book;
    const AddressRecord leftover = person("Lee", "Kim", "555-0100");
    // The file now holds five records while the loaded count is still 4, as after an add that
    // stopped between completing a form and F10.
    testing_support::writeFile(book.dir.path() / kRecordFile, book.records + bytesOf({leftover}));
    // No text is typed: the form opens with the leftover from slot 5, and completing it puts the
    // same bytes back there. Had the form started blank, Lee would have been replaced by an empty
    // record.
    EXPECT_TRUE(book.add(formOf({}) + keyF10));
    EXPECT_EQ(fieldOnScreen(book.machine.console, fieldNumber(Field::family_name)),
              std::string(20, ' '))
        << "the next form is blank";
    EXPECT_EQ(book.file(kRecordFile), book.records + bytesOf({leftover}));
    EXPECT_EQ(book.program.user().recordCount, 5);
    // Sorted positions 1 and 2 are reserved, Brown is 3, Lee 4 and Smith 5, so the letter L starts
    // at 4.
    EXPECT_EQ(book.program.index().letterStart[store::letterBucket("L")], 4);
}

// Numbers start at 1000 so that they all have four digits and text order equals creation order:
// Name1000 is record 3 and Name1497 would be record 500.
std::vector<AddressRecord> manyNames(int count) {
    std::vector<AddressRecord> names;
    for (int i = 0; i < count; ++i)
        names.push_back(person("Name" + std::to_string(1000 + i)));
    return names;
}

TEST(AddNames, AFullBookShowsItsMessageAndAddsNoMore) {
    struct Case {
        int names; // besides the two reserved records
        Keys keys;
        std::vector<AddressRecord> added;
    };
    // A book holds 500 records. With 498 names it is full before a form is shown; with 497 there
    // is room for one more, and the message comes once Zulu is completed.
    const Case cases[] = {
        {498, {}, {}},
        {497, formOf({"", "", "Zulu"}), {person("Zulu")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names);
        {
            AddBook book(manyNames(c.names));
            EXPECT_THROW(book.add(c.keys), ScriptEnded);
            const auto& console = book.machine.console;
            EXPECT_EQ(console.rowText(10, 12, 61),
                      "ADDRESS BOOK IS FULL + SEE MANUAL FOR INSTRUCTIONS");
            EXPECT_EQ(console.rowText(13, 12, 61),
                      ">>>>>>>>>>>  Press any key to continue  <<<<<<<<<<");
            EXPECT_EQ(console.attrAt(10, 12), (Attr{15, 0}));
            EXPECT_EQ(console.attrAt(13, 61), (Attr{15, 0}));
            // With 497 names this still reads 499 after Zulu was completed, since a new record is
            // not counted until the add ends.
            EXPECT_EQ(console.rowText(1, 30, 48),
                      " " + std::to_string(c.names + 2) + " names in use. ");
            EXPECT_EQ(console.rowText(4, 1, 80), std::string(80, ' ')) << "no form";
        }
        AddBook book(manyNames(c.names));
        EXPECT_EQ(book.add(c.keys + "xy"), !c.added.empty());
        // One key answers the message; the next is left for the book.
        EXPECT_EQ(book.machine.keyboard.pending(), 1u);
        EXPECT_EQ(book.file(kRecordFile), book.records + bytesOf(c.added));
        EXPECT_EQ(book.file(kUserDataFile), userDataCounting(500));
        // The last record is also last in the order: Name1497 in the first case, Zulu in the
        // second.
        EXPECT_EQ(store::loadSortIndex(book.dir.path(), 500).position[500], 500);
    }
}

TEST(AddNames, AFailedWriteLeavesABookThatLoads) {
    struct Case {
        std::string_view broken; // a file that cannot be written: a directory stands in its place
        bool orderSaved;
    };
    const Case cases[] = {
        {kRecordFile, false},
        {kSortIndexFile, false},
        // The saved order is taken back: it would file names the old count does not hold.
        {kUserDataFile, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.broken);
        AddBook book;
        const auto broken = book.dir.path() / c.broken;
        const std::string old = book.file(c.broken);
        std::filesystem::remove(broken);
        std::filesystem::create_directory(broken);
        EXPECT_THROW(book.add(formOf({"", "Jane", "Adams"}) + keyF10), platform::RunFailure);
        // What the error screen's header shows: the count on the disk.
        EXPECT_EQ(book.program.user().recordCount, 4);
        // A file that could not be replaced keeps its old contents.
        std::filesystem::remove(broken);
        testing_support::writeFile(broken, old);

        // The name written before the failure is taken back: the next add's form is blank.
        EXPECT_EQ(book.file(kRecordFile), book.records);
        EXPECT_EQ(book.file(kUserDataFile), book.userData);
        EXPECT_EQ(book.file(kSortIndexFile) == book.order, !c.orderSaved);
        const auto user = store::loadUserData(book.dir.path());
        EXPECT_EQ(user.recordCount, 4);
        // The order on disk must still fit the old count of 4, or the book could not be loaded
        // again.
        EXPECT_NO_THROW(store::loadSortIndex(book.dir.path(), user.recordCount));
        EXPECT_FALSE(std::filesystem::exists(book.dir.path() / ".Order.kdl.kept"));
    }
}

// A count below the two reserved records comes only from a damaged user data file; adding to
// such a book must still leave one that opens, with the new name after the reserved records.
TEST(AddNames, ABookCountingFewerThanTheReservedRecordsStillOpensAfterAnAdd) {
    for (int count : {0, 1}) {
        SCOPED_TRACE(count);
        AddBook book(std::vector<AddressRecord>{});
        testing_support::heldUser(book.program).recordCount = static_cast<std::int16_t>(count);
        testing_support::heldUser(book.program).sortedCount = static_cast<std::int16_t>(count);
        EXPECT_TRUE(book.add(formOf({"", "Jane", "Adams"}) + keyF10));
        const auto user = store::loadUserData(book.dir.path());
        // Counting on from the damaged number would give 1 or 2. The two reserved records are
        // counted whatever the number said, so one new name makes 3.
        EXPECT_EQ(user.recordCount, 3);
        EXPECT_EQ(user.sortedCount, 3);
        const auto index = store::loadSortIndex(book.dir.path(), user.recordCount);
        EXPECT_EQ(index.position[1], 1);
        EXPECT_EQ(index.position[2], 2);
        EXPECT_EQ(index.position[3], 3);
        EXPECT_EQ(book.file(kRecordFile).substr(2 * store::kRecordLength),
                  bytesOf({person("Adams", "Jane")}));
    }
}

TEST(AddNames, TypingModeHoldsFromOneFlowToTheNext) {
    AddBook book;
    auto& keyboard = book.machine.keyboard;
    // This edit only switches from insert to type over and ends; the mode belongs to the program,
    // so the next flow starts with it.
    testing_support::press(keyboard, keyIns + keyF10);
    editor::editNames(book.program, 3); // Brown
    // Two Enters reach the family name, where X replaces the B: type over gives Xrown, insert
    // would give XBrown. The third Enter leaves the field, which stores it before F10.
    testing_support::press(keyboard, "\r\rX\r" + keyF10);
    editor::editNames(book.program, 3);
    EXPECT_EQ(book.file(kRecordFile).substr(2 * store::kRecordLength, store::kRecordLength),
              bytesOf({person("Xrown", "Al")}));

    EXPECT_THROW(book.add({}), ScriptEnded);
    EXPECT_EQ(book.machine.console.rowText(24, 70, 78), "Type over");
    EXPECT_THROW(book.add(keyIns), ScriptEnded);
    EXPECT_EQ(book.program.typingMode, kit::TypingMode::insert);
}

} // namespace
