#include "support/book_fixture.hpp"

#include "shell/start_up.hpp"
#include "store/record_file.hpp"
#include "store/user_data.hpp"
#include "support/editor_fixture.hpp"
#include "support/keys.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>
#include <tuple>

namespace {

using platform::Attr;
using platform::Key;
using platform::ScriptEnded;
using testing_support::Book;
using testing_support::writeBook;

constexpr Key kF10 = Key::extended(platform::scan::F10);
constexpr Attr kHighlight{15, 0}, kRegular{0, 7}, kFrame{5, 0};

// A book of two names whose user data file says `memo` and was last used on 12-01-1989.
struct CoverBook : Book {
    explicit CoverBook(std::string_view memo = "Buy stamps") {
        writeBook(dir.path(), {testing_support::person("Adams", "Ann"),
                               testing_support::person("Baker", "Bob")});
        // Loads what writeBook() wrote and changes only the memo, so the name counts and the other
        // values stay in step with the records.
        store::UserData user = store::loadUserData(dir.path());
        user.memo = memo;
        store::saveUserData(dir.path(), user, "12-01-1989");
        // Set after the save, which was given its own older date.
        machine.clock.date = "01-05-1990";
    }
    void run() { shell::runKardello(machine.platform, dir.path()); }
    const platform::MemoryConsole& screen() const { return machine.console; }
};

TEST(Cover, ShowsTheBookWithDateMemoAndClock) {
    CoverBook book;
    EXPECT_THROW(book.run(), ScriptEnded);
    const auto& s = book.screen();
    EXPECT_EQ(s.rowText(2, 20, 60), "\xda" + std::string(39, '\xc4') + "\xbf");
    EXPECT_EQ(s.rowText(22, 20, 60), "\xc0" + std::string(39, '\xc4') + "\xd9");
    EXPECT_EQ(s.rowText(3, 60, 60), "\xb3");
    const char* tabs[] = {"A ", "B ", "C ", "DE", "FG", "H ", "IJ", "KL", "M ",
                          "N ", "O ", "PQ", "R ", "S ", "T ", "UV", "WX", "YZ"};
    for (int row = 4; row <= 21; ++row) {
        EXPECT_EQ(s.rowText(row, 20, 20), "\xb3");
        EXPECT_EQ(s.rowText(row, 60, 62), "\xc3" + std::string(tabs[row - 4])) << row;
        EXPECT_EQ(s.attrAt(row, 61), kFrame);
    }
    // The cover's text, each line centred on column 40 between two blanks (the publisher's lines
    // are the order form's test).
    const std::tuple<int, int, std::string_view> lines[] = {
        {6, 32, " >> Kardello << "},
        {9, 24, " software for you to use easy.. "},
        {21, 22, " Free to copy and share with friends "},
    };
    for (const auto& [row, column, text] : lines) {
        EXPECT_EQ(s.rowText(row, column, column + static_cast<int>(text.size()) - 1), text);
        EXPECT_EQ(s.attrAt(row, column), kRegular) << row;
    }
    EXPECT_EQ(s.rowText(13, 24, 55), " Last date of use was 12-01-1989");
    EXPECT_EQ(s.attrAt(13, 24), kHighlight);
    EXPECT_EQ(s.rowText(3, 21, 34), "  Buy stamps  ");
    EXPECT_EQ(s.rowText(24, 19, 61), " Push a key to open book..or <F10> to EXIT ");
    EXPECT_EQ(s.attrAt(24, 19), kHighlight);
    EXPECT_EQ(s.rowText(1, 1, 16), " January, 05/90 ");
    EXPECT_EQ(s.rowText(1, 73, 79), "  1:05 ");
    EXPECT_EQ(s.rowText(1, 20, 60), std::string(41, ' ')); // the cover shows no name count
    // Empty text lines are not printed at all: the inside of the book stays black.
    EXPECT_EQ(s.attrAt(4, 40), (Attr{0, 0}));
}

TEST(Cover, EmptyMemoLeavesItsRowBlank) {
    CoverBook book("");
    EXPECT_THROW(book.run(), ScriptEnded);
    EXPECT_EQ(book.screen().rowText(3, 21, 59), std::string(39, ' '));
}

TEST(Goodbye, KeepsOrReplacesTheMemoAndSavesWithTodaysDate) {
    struct Case {
        const char* typed;
        const char* memo;
    };
    // Has to outlive the cases, which keep only pointers into it.
    const std::string full(33, 'm');
    // Enter alone keeps the old memo. The third case sends no Enter: the entry returns once its 33
    // places are full, and the program then ends without another key.
    const Case cases[] = {
        {"\r", "Buy stamps"},
        {"Call the vet\r", "Call the vet"},
        {full.c_str(), full.c_str()}, // ends by itself at 33 characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CoverBook book;
        book.machine.keyboard.press(kF10);
        book.machine.keyboard.type(c.typed);
        book.run();
        // The whole line is compared, so the date must be today's and the other values must come
        // through unchanged. The count is 4: Adams, Baker and the two records that every book
        // begins with.
        EXPECT_EQ(book.file("Udat.kdl"),
                  "\"01-05-1990\",4,4,\"" + std::string(c.memo) + "\",5,0,0,7,7,1,15,0,5\r\n");
        // The program ends on a light grey, cleared screen.
        EXPECT_EQ(book.screen().rowText(7, 1, 80), std::string(80, ' '));
        EXPECT_EQ(book.screen().attrAt(12, 40), (Attr{7, 0}));
    }
}

TEST(Goodbye, ShowsTheLastMemoAndTheEntry) {
    CoverBook book;
    book.machine.keyboard.press(kF10);
    // The script ends inside the memo entry, before anything is saved, so the screen still shows
    // the old memo and the empty entry.
    EXPECT_THROW(book.run(), ScriptEnded);
    const auto& s = book.screen();
    EXPECT_EQ(s.rowText(7, 23, 53), " Thank you for using Kardello. ");
    EXPECT_EQ(s.attrAt(7, 23), kFrame);
    EXPECT_EQ(s.rowText(10, 8, 66), " Enter a short memo for the next time you use your address ");
    EXPECT_EQ(s.rowText(12, 8, 66), " book, or just press the  ENTER  key to leave the program. ");
    EXPECT_EQ(s.attrAt(10, 8), (Attr{7, 1}));
    EXPECT_EQ(s.rowText(17, 8, 40), " Your last memo was -> Buy stamps");
    EXPECT_EQ(s.attrAt(17, 31), kRegular);
    EXPECT_EQ(s.rowText(19, 20, 31), "Enter memo: ");
    EXPECT_EQ(s.rowText(1, 32, 48), " 4 names in use. ");
}

TEST(Cover, OnlyTheExtendedF10LeadsToTheGoodbye) {
    CoverBook book;
    book.machine.keyboard.type("D"); // character 68, the same code as F10's scan code
    EXPECT_THROW(book.run(), ScriptEnded);
    // The bottom line of the open book shows that "D" opened it and did not lead to the goodbye.
    EXPECT_EQ(book.screen().rowText(25, 1, 9), " F2/EDIT ");
    EXPECT_EQ(book.program.browse.pageTop, 1); // no name begins with D
}

// Closing the book shows the cover again with the date and memo read at the start, although an
// add in between saved the user data file anew.
TEST(Cover, KeepsTheDateAndMemoReadAtTheStart) {
    CoverBook again;
    again.machine.keyboard.type("a");
    again.machine.keyboard.press(Key::extended(platform::scan::F4));
    // The first F10 leaves the add form, the second closes the book.
    again.machine.keyboard.press(kF10);
    again.machine.keyboard.press(kF10);
    EXPECT_THROW(again.run(), ScriptEnded);
    EXPECT_EQ(again.screen().rowText(13, 24, 55), " Last date of use was 12-01-1989");
    EXPECT_EQ(again.screen().rowText(3, 23, 32), "Buy stamps");
    // The file already has the new date, which proves that a save took place during the run.
    // Without this check the test would also pass if nothing had been written.
    EXPECT_EQ(again.file("Udat.kdl").substr(0, 12), "\"01-05-1990\"");
}

// A power loss while an add appended its first name leaves half of it after the counted records;
// the next start cuts it away, so the next add shows an empty form, not the torn name.
TEST(StartUp, CutsTheTornTailOfAnAppendBeforeTheNextAddShowsIt) {
    CoverBook book;
    const auto file = book.dir.path() / store::kRecordFile;
    const std::string whole = book.file(store::kRecordFile);
    const auto torn = testing_support::makeRecord({{store::Field::title, "Mr."},
                                                   {store::Field::first_name, "Ann"},
                                                   {store::Field::family_name, "Kim0"}});
    testing_support::writeFile(file, whole + std::string(torn.bytes.data(), 121));
    testing_support::press(book.machine.keyboard, "a" + testing_support::keyF(4));
    EXPECT_THROW(book.run(), ScriptEnded);
    for (int field = 0; field < store::kFieldCount; ++field)
        EXPECT_EQ(store::trimTrailingBlanks(testing_support::fieldOnScreen(book.screen(), field)),
                  "")
            << field;
    EXPECT_EQ(book.file(store::kRecordFile), whole);
}

} // namespace
