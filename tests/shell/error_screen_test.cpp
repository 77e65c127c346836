/*
 * Runs the whole program on books with a missing or damaged file and reads the result from an
 * in-memory console. Each test starts from an intact book, damages it and queues its keys, and
 * only then calls run(), because the keys are consumed inside that one call. When the program
 * waits for a key and none is left, ScriptEnded leaves run() and the console still holds the
 * screen that was waiting, ready to be checked. A run() that returns normally means that Q ended
 * the program.
 */
#include "support/book_fixture.hpp"

#include "shell/start_up.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using platform::Attr;
using platform::Key;
using platform::ScriptEnded;
using testing_support::Book;
using testing_support::writeBook;
using testing_support::writeFile;

// An extended key, distinct from the character 'D', which has the same code (68) as F10's scan
// code.
constexpr Key kF10 = Key::extended(platform::scan::F10);

bool showsErrorScreen(const platform::MemoryConsole& s) {
    return s.rowText(5, 10, 32) == " An ERROR has occured. ";
}

// The ASSERT leaves only this helper when the heading is absent; the calling test goes on. Row 16
// is not checked here, since its text depends on the failure.
void expectErrorScreen(const platform::MemoryConsole& s) {
    ASSERT_TRUE(showsErrorScreen(s)) << s.dump();
    EXPECT_EQ(s.rowText(7, 10, 34), " Some possibilities are: ");
    EXPECT_EQ(s.rowText(10, 15, 57), " Printer is OFF, OFFLINE, or OUT OF PAPER. ");
    EXPECT_EQ(s.rowText(12, 15, 71), " If you use your disk for other files, DISK MAY BE FULL. ");
    EXPECT_EQ(s.rowText(14, 15, 73), " One or more of the files required by Kardello is missing. ");
    EXPECT_EQ(s.rowText(18, 4, 78),
              " Consult the MANUAL for possible corrections and press any key to continue ");
    EXPECT_EQ(s.rowText(20, 4, 69),
              " or press the  Q  key to exit to the Disk Operating System (DOS). ");
    EXPECT_EQ(s.attrAt(5, 10), (Attr{5, 0}));
    EXPECT_EQ(s.attrAt(10, 15), (Attr{7, 1}));
    EXPECT_EQ(s.attrAt(18, 4), (Attr{0, 7}));
}

// The base Book is constructed first, so dir exists when the files are written.
struct BrokenBook : Book {
    BrokenBook() { writeBook(dir.path(), {testing_support::person("Adams", "Ann")}); }
    void run() { shell::runKardello(machine.platform, dir.path()); }
};

TEST(ErrorScreen, EveryStartUpFailureShowsItBeforeTheCover) {
    struct Case {
        const char* what;
        // A plain function pointer: the lambdas below can capture nothing, so the book's directory
        // is passed in.
        void (*damage)(const std::filesystem::path&);
        std::string line; // the book's own files by their names
    };
    const Case cases[] = {
        {"no user data file",
         [](const std::filesystem::path& d) { std::filesystem::remove(d / "Udat.kdl"); },
         " cannot open Udat.kdl: No such file or directory "},
        {"short user data file",
         [](const std::filesystem::path& d) {
             // Stops after two of the nine colour numbers that a full file has after the memo.
             writeFile(d / "Udat.kdl", "\"01-01-1990\",3,3,\"\",5,0\r\n");
         },
         " Udat.kdl is damaged or short: colour numbers "},
        {"no sort index file",
         [](const std::filesystem::path& d) { std::filesystem::remove(d / "Order.kdl"); },
         " cannot open Order.kdl: No such file or directory "},
        {"short sort index file",
         [](const std::filesystem::path& d) { writeFile(d / "Order.kdl", " 0 \r\n 0 \r\n"); },
         " Order.kdl is damaged or short "},
        // A line longer than the screen is cut before column 80.
        {"a journal that is refused",
         [](const std::filesystem::path& d) {
             // A directory under the journal's name is enough to have the start refused.
             std::filesystem::create_directory(d / ".kardello-commit");
         },
         " the journal of an unfinished save, .kardello-commit, is no plain file; no f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BrokenBook book;
        c.damage(book.dir.path());
        EXPECT_THROW(book.run(), ScriptEnded);
        expectErrorScreen(book.machine.console);
        // The failure's own line names the file and the cause.
        const std::string& line = c.line;
        EXPECT_EQ(book.machine.console.rowText(16, 1, 3), "   ");
        // Both columns are inclusive, so a text of 31 characters fills columns 4 to 34. The cut
        // journal line has 76 and ends at column 79.
        EXPECT_EQ(book.machine.console.rowText(16, 4, 3 + static_cast<int>(line.size())), line);
        EXPECT_EQ(book.machine.console.attrAt(16, 4), (Attr{7, 1}));
        EXPECT_EQ(book.machine.console.rowText(16, 80), " ");
    }
}

TEST(ErrorScreen, QEndsAndAnyOtherKeyRestarts) {
    struct Case {
        std::vector<Key> answers; // each typed once the error screen waits
        bool ends;
    };
    const Case cases[] = {
        {{Key::character('Q')}, true},
        {{Key::character('q')}, true},
        {{kF10}, false},
        {{Key::character(27)}, false},
        {{Key::character('x'), Key::character('Q')}, true}, // restart, the same failure, then Q
    };
    for (const Case& c : cases) {
        BrokenBook book;
        std::filesystem::remove(book.dir.path() / "Order.kdl");
        for (Key k : c.answers) {
            // Without the pause the key would count as typed ahead and be dropped. In the case of
            // x and then Q, the second pause holds Q back until the error screen waits again after
            // the restart.
            book.machine.keyboard.pause();
            book.machine.keyboard.press(k);
        }
        if (c.ends) {
            book.run();
            // After Q the screen is left cleared in light grey, with nothing of the error screen
            // remaining.
            EXPECT_EQ(book.machine.console.rowText(5, 1, 80), std::string(80, ' '));
            EXPECT_EQ(book.machine.console.attrAt(5, 10), (Attr{7, 0}));
        } else {
            EXPECT_THROW(book.run(), ScriptEnded);
            expectErrorScreen(book.machine.console);
        }
    }
}

TEST(ErrorScreen, RestartAfterTheCauseIsGoneShowsTheCover) {
    BrokenBook book;
    const auto order = book.dir.path() / "Order.kdl";
    // Read before the removal, so that the pause below can restore the same bytes.
    const std::string saved = testing_support::readFile(order);
    std::filesystem::remove(order);
    // While the error screen waits, the user puts the file back; then any key restarts.
    book.machine.keyboard.pause([&] { writeFile(order, saved); });
    book.machine.keyboard.type(" ");
    EXPECT_THROW(book.run(), ScriptEnded);
    EXPECT_EQ(book.machine.console.rowText(24, 19, 61),
              " Push a key to open book..or <F10> to EXIT ");
    EXPECT_EQ(book.machine.console.rowText(13, 24, 55), " Last date of use was 01-01-1990");
}

TEST(ErrorScreen, OneKeyTypedAheadIsDroppedAndASecondAnswers) {
    BrokenBook dropped;
    std::filesystem::remove(dropped.dir.path() / "Order.kdl");
    dropped.machine.keyboard.type("Q"); // typed before the failure: not an answer
    EXPECT_THROW(dropped.run(), ScriptEnded);
    expectErrorScreen(dropped.machine.console);

    BrokenBook answered;
    std::filesystem::remove(answered.dir.path() / "Order.kdl");
    // Just one key is dropped, not all that was typed ahead: x is lost and Q ends the program.
    answered.machine.keyboard.type("xQ");
    answered.run();
    EXPECT_FALSE(showsErrorScreen(answered.machine.console));
}

TEST(ErrorScreen, AFailureWhileItIsShownStopsTheProgram) {
    BrokenBook book;
    // All nine colour numbers are present, so the file is not short, but the first is 99 where an
    // ordinary book has 5. FatalFailure has to leave the run; ScriptEnded would mean that the
    // program was still waiting for a key.
    writeFile(book.dir.path() / "Udat.kdl", "\"01-01-1990\",3,3,\"\",99,0,0,7,7,1,15,0,5\r\n");
    EXPECT_THROW(book.run(), shell::FatalFailure);
}

} // namespace
