/*
 * Checks what is left on disk when the window is closed in the middle of something. Each test
 * queues keys, queues the closing signal behind them, runs the whole program on a temporary book
 * and expects the same signal back. It then reads the files again, because the results that matter
 * are the ones that outlive the run. Finished work is expected to be saved, a half-typed form or
 * field to be dropped, and screens that only show the book to leave its files untouched.
 */
#include "shell/start_up.hpp"
#include "store/sort_index.hpp"
#include "store/user_data.hpp"
#include "support/book_fixture.hpp"
#include "support/editor_fixture.hpp"
#include "support/keys.hpp"

#include <gtest/gtest.h>

#include <csignal>

namespace {

using namespace testing_support;
using store::Field;

// A book of Adams (record 3) and Baker (record 4), opened from the cover, whose window is closed
// with `signal` once the keys have been read.
struct ClosedBook : Book {
    ClosedBook() {
        writeBook(dir.path(), {person("Adams", "Ann"), person("Baker", "Bob")});
        // Taken before any run, as the state to compare with when nothing may have changed.
        records = file(store::kRecordFile);
    }
    // The keys have to be queued before the signal, since the window closes at the point in the
    // script where closeWindow() is called.
    int run(const Keys& keys, int signal) {
        press(machine.keyboard, keys);
        machine.keyboard.closeWindow(signal);
        return shell::runKardello(machine.platform, dir.path()).signal;
    }
    // Reads the file anew on each call. Records count from 1 and have a fixed length, so record 3
    // starts at byte 2 * kRecordLength. A number more than one past the last record makes copy()
    // throw std::out_of_range.
    store::AddressRecord record(int n) const {
        store::AddressRecord r;
        file(store::kRecordFile)
            .copy(r.bytes.data(), store::kRecordLength,
                  static_cast<std::size_t>(n - 1) * store::kRecordLength);
        return r;
    }
    store::UserData user() const { return store::parseUserData(file(store::kUserDataFile)); }
    std::string records;
};

TEST(ClosedWindow, TheAddFormFilesAndCountsTheCompletedNames) {
    ClosedBook book;
    // Opens the book, then the add form, completes Zoe Young and starts a second form that is
    // never completed.
    EXPECT_EQ(book.run("a" + keyF(4) + formOf({"", "Zoe", "Young"}) + "Mr\rHal", SIGHUP), SIGHUP);
    const auto user = book.user();
    // Two records that every book begins with, Adams, Baker and now Young make five. Young also
    // sorts last, so both the record and its place in the order are 5.
    EXPECT_EQ(user.recordCount, 5);
    const auto index = store::loadSortIndex(book.dir.path(), user.recordCount);
    EXPECT_EQ(index.position[5], 5);
    EXPECT_EQ(book.record(5).field(Field::family_name).substr(0, 5), "Young");
    // The form being typed is dropped, as with F10.
    EXPECT_EQ(book.file(store::kRecordFile).size(), 5u * store::kRecordLength);
}

TEST(ClosedWindow, TheEditFormWritesTheFieldsStoredSoFar) {
    ClosedBook book;
    // Enter stores "Dr" as the title, but "Jo" has no Enter after it, so the first name on disk
    // must still be Ann. The blank at the end of each expected value shows that nothing follows
    // the name in its field.
    EXPECT_EQ(book.run("a" + keyF(2) + "Dr\rJo", SIGTERM), SIGTERM);
    const auto adams = book.record(3);
    EXPECT_EQ(adams.field(Field::title).substr(0, 3), "Dr ");
    EXPECT_EQ(adams.field(Field::first_name).substr(0, 4), "Ann ");
}

TEST(ClosedWindow, TheGoodbyeSavesTheMemoTypedSoFar) {
    ClosedBook book;
    // The memo is typed without Enter; closing the window must save it as Enter would, together
    // with today's date.
    EXPECT_EQ(book.run(keyF10 + "Call Bob", SIGINT), SIGINT);
    EXPECT_EQ(book.user().memo, "Call Bob");
    EXPECT_EQ(book.user().lastUseDate, book.machine.clock.date);
}

TEST(ClosedWindow, OtherScreensEndWithoutChangingTheBook) {
    const std::pair<const char*, Keys> cases[] = {
        {"cover", {}},
        {"open book", "a" + keyDown},
        {"detail panel", "a" + keyEnter},
    };
    for (const auto& [what, keys] : cases) {
        SCOPED_TRACE(what);
        ClosedBook book;
        // Compared as raw bytes, so even a new date of last use would count as a change.
        const std::string userData = book.file(store::kUserDataFile);
        EXPECT_EQ(book.run(keys, SIGHUP), SIGHUP);
        EXPECT_EQ(book.file(store::kUserDataFile), userData);
        EXPECT_EQ(book.file(store::kRecordFile), book.records);
        EXPECT_EQ(book.machine.console.rowText(12), std::string(80, ' ')); // the screen is cleared
    }
}

// A letter lives only in memory: closing the window keeps it in unsaved.ltr, whatever the letter
// writer shows, and a letter with nothing written in it leaves no file.
TEST(ClosedWindow, TheLetterWriterKeepsTheLetter) {
    const std::pair<const char*, Keys> cases[] = {
        {"editing", "Hello"},
        {"at the save prompt", "Hello" + keyF(4) + "half"},
        {"at the retrieve prompt", "Hello" + keyF(3)},
        {"at the printer prompt", "Hello" + keyF(1)},
        {"at the print selection", "Hello" + keyF(1) + "x" + "*"},
    };
    for (const auto& [what, keys] : cases) {
        SCOPED_TRACE(what);
        ClosedBook book;
        // The down key leaves the greeting, so "Hello" lands on the second line of the letter. No
        // name was shown before, which is why the greeting is "Dear ;".
        EXPECT_EQ(book.run("a" + keyF(3) + "w" + keyDown + keys, SIGHUP), SIGHUP);
        const std::string kept = book.file("unsaved.ltr");
        EXPECT_TRUE(kept.starts_with("\"Dear ;\"\r\n\"Hello\"\r\n")) << kept;
        // "half" was typed at the save prompt without Enter, so it must not be taken as a file
        // name.
        EXPECT_FALSE(std::filesystem::exists(book.dir.path() / "half.ltr"));
    }
    ClosedBook untouched;
    EXPECT_EQ(untouched.run("a" + keyF(3) + "w" + keyDown, SIGTERM), SIGTERM);
    EXPECT_FALSE(std::filesystem::exists(untouched.dir.path() / "unsaved.ltr"));
}

TEST(ClosedWindow, TheErrorScreenEnds) {
    ClosedBook book;
    // Without the sort index the program stops at the error screen, so the signal arrives while
    // that screen waits for a key.
    std::filesystem::remove(book.dir.path() / store::kSortIndexFile);
    EXPECT_EQ(book.run({}, SIGTERM), SIGTERM);
}

} // namespace
