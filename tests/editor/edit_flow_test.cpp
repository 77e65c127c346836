/*
 * Drives the edit flow over a book of three names and compares the files with copies taken before
 * the first key. The caller gives a sorted position, which the index turns into a record number,
 * and that record is rewritten in place when its form is completed or ended with F10. The sort
 * index and user data files take no part in an edit, so several tests finish by checking that both
 * are unchanged.
 */
#include "editor/edit_flow.hpp"

#include "platform/run_failure.hpp"
#include "store/sort_index.hpp"
#include "support/book_fixture.hpp"
#include "support/editor_fixture.hpp"

#include <gtest/gtest.h>

namespace {

using editor::editNames;
using platform::ScriptEnded;
using store::Field;
using store::fieldNumber;
using store::kRecordLength;
using testing_support::Book;
using testing_support::fieldOnScreen;
using testing_support::formOf;
using testing_support::keyDel;
using testing_support::keyDown;
using testing_support::keyF10;
using testing_support::Keys;
using testing_support::keyUp;
using testing_support::person;

// Records 3 Brown, 4 Smith, 5 Adams; sorted positions 3 Adams, 4 Brown, 5 Smith.
struct EditBook : Book {
    EditBook() {
        testing_support::writeBook(dir.path(), {person("Brown", "Al", "555-1234"),
                                                person("Smith", "Jo"), person("Adams", "Bea")});
        load();
        records = file(store::kRecordFile);
        order = file(store::kSortIndexFile);
        userData = file(store::kUserDataFile);
    }

    void edit(int position, const Keys& keys) {
        testing_support::press(machine.keyboard, keys);
        editNames(program, position);
    }
    // Records are numbered from 1, so record n starts at byte (n - 1) * kRecordLength; record 2
    // starts one record length in.
    store::AddressRecord record(int n) const {
        store::AddressRecord r;
        file(store::kRecordFile)
            .copy(r.bytes.data(), kRecordLength, static_cast<std::size_t>(n - 1) * kRecordLength);
        return r;
    }
    // The record file as it was, with record n replaced.
    std::string recordsWith(int n, const store::AddressRecord& r) const {
        std::string bytes = records;
        bytes.replace(static_cast<std::size_t>(n - 1) * kRecordLength, kRecordLength,
                      r.bytes.data(), kRecordLength);
        return bytes;
    }
    void expectOrderAndUserDataUntouched() const {
        EXPECT_EQ(file(store::kSortIndexFile), order);
        EXPECT_EQ(file(store::kUserDataFile), userData);
        EXPECT_EQ(program.index(), store::loadSortIndex(dir.path(), program.user().recordCount));
    }

    std::string records, order, userData;
};

TEST(EditNames, PositionOneIsRefused) {
    for (int position : {1, 0}) {
        EditBook book;
        // Opened beforehand so that the check below shows a refusal closes the file too, without
        // reading any of the four queued keys.
        book.program.records().openRecordFile();
        book.edit(position, "Mr\r" + keyF10);
        EXPECT_FALSE(book.program.records().isOpen());
        EXPECT_EQ(book.machine.keyboard.pending(), 4u);
        EXPECT_EQ(book.machine.console.rowText(25), std::string(80, ' '));
        EXPECT_EQ(book.file(store::kRecordFile), book.records);
        book.expectOrderAndUserDataUntouched();
    }
}

TEST(EditNames, F10WritesTheFieldsLeftButNotTheOneBeingTyped) {
    EditBook book;
    book.program.records().openRecordFile();
    // Position 4 is Brown, record 3. Enter stores Dr in the title, but Sam is still being typed
    // when F10 comes, so Al stays.
    book.edit(4, "Dr\rSam" + keyF10);
    auto expected = person("Brown", "Al", "555-1234");
    expected.setField(Field::title, "Dr");
    EXPECT_EQ(book.file(store::kRecordFile), book.recordsWith(3, expected));
    EXPECT_FALSE(book.program.records().isOpen());
    EXPECT_EQ(book.machine.console.rowText(25), std::string(80, ' ')) << "screen is cleared";
    book.expectOrderAndUserDataUntouched();
}

TEST(EditNames, TheOwnersEntryCanBeEdited) {
    EditBook book;
    auto expected = book.record(2);
    book.edit(2, keyDown * 17 + "likes tea\r" + keyF10);
    // Typing inserts in front of the text already there and pushes its end out, so the new words
    // are followed by as much of the old note as still fits.
    expected.setField(Field::note, "likes tea" + std::string(expected.field(Field::note)));
    EXPECT_EQ(book.file(store::kRecordFile), book.recordsWith(2, expected));
}

TEST(EditNames, ACompletedFormIsWrittenAndTheNextNameShown) {
    EditBook book;
    // Adams, at position 3, becomes Zed; the next form is Brown's, at position 4.
    EXPECT_THROW(book.edit(3, Keys("\r\r") + keyDel * 5 + "Zed" + Keys("\r") * 16), ScriptEnded);
    EXPECT_EQ(book.file(store::kRecordFile), book.recordsWith(5, person("Zed", "Bea")));
    const auto& console = book.machine.console;
    EXPECT_EQ(fieldOnScreen(console, fieldNumber(Field::family_name)), "Brown               ");
    EXPECT_EQ(fieldOnScreen(console, fieldNumber(Field::home_phone)), "555-1234");
    EXPECT_EQ(console.rowText(25, 1, 18), " F10 is END EDIT  ");
    EXPECT_EQ(console.rowText(1, 32, 48), " 5 names in use. ");
    EXPECT_EQ(console.rowText(24, 70, 78), "Insert   ");
    // The changed name keeps its place in the order.
    book.expectOrderAndUserDataUntouched();
}

TEST(EditNames, CompletingTheLastPositionShowsItAgain) {
    EditBook book;
    // Position 5 is the last, so there is no next name: Smith's record 4 is written and shown
    // again with its new title.
    EXPECT_THROW(book.edit(5, formOf({"Ms"})), ScriptEnded);
    EXPECT_EQ(fieldOnScreen(book.machine.console, fieldNumber(Field::title)), "Ms          ");
    EXPECT_EQ(fieldOnScreen(book.machine.console, fieldNumber(Field::family_name)),
              "Smith               ");
    auto expected = person("Smith", "Jo");
    expected.setField(Field::title, "Ms");
    EXPECT_EQ(book.file(store::kRecordFile), book.recordsWith(4, expected));
}

TEST(EditNames, MovingBetweenFieldsWritesNothing) {
    EditBook book;
    // Up from the title wraps to the note and Down wraps back. Leaving these fields changes the
    // record in memory only, and Down on the note does not complete the form as Enter would.
    EXPECT_THROW(book.edit(4, "Dr" + keyUp + "x" + keyDown + keyDown + "\r"), ScriptEnded);
    EXPECT_EQ(book.file(store::kRecordFile), book.records);
}

TEST(EditNames, ARecordThatCannotBeWrittenIsARunFailure) {
    EditBook book;
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "needs /dev/full";
    std::filesystem::remove(book.dir.path() / store::kRecordFile);
    // Writes to this device fail as if the disk were full, so the path can be opened but the
    // record F10 saves cannot be stored.
    std::filesystem::create_symlink("/dev/full", book.dir.path() / store::kRecordFile);
    EXPECT_THROW(book.edit(4, keyF10), platform::RunFailure);
    book.expectOrderAndUserDataUntouched();
}

// An old book's order may hold record 0 (read as record 1, the heading) or a number past the
// book at a position: the name is shown, and nothing is written.
TEST(EditNames, APositionOutsideTheRecordsIsShownButNeverWritten) {
    for (int number : {0, -2, 501}) {
        SCOPED_TRACE(number);
        EditBook book;
        testing_support::heldIndex(book.program).position[4] = static_cast<std::int16_t>(number);
        // Dr is typed and left so that there is a change to write; the file staying the same shows
        // that it was dropped.
        book.edit(4, "Dr\r" + keyF10);
        EXPECT_EQ(book.file(store::kRecordFile), book.records);
    }
}

} // namespace
