#include "other/other_functions_menu.hpp"

#include "store/record_file.hpp"
#include "store/sort_index.hpp"
#include "store/user_data.hpp"
#include "support/book_fixture.hpp"
#include "support/keys.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::Attr;
using store::Field;
using testing_support::Book;
using testing_support::keyDel;
using testing_support::keyEnter;
using testing_support::keyEsc;
using testing_support::keyF;
using testing_support::keyF10;
using testing_support::keyPgDn;
using testing_support::Keys;
using testing_support::keyUp;
using testing_support::person;

const std::string kTitle = " This is your MENU of Other things you can do. ";

struct MenuBook : Book {
    MenuBook() {
        testing_support::writeBook(dir.path(), {person("Baker"), person("Moore"), person("Dunn")});
        load();
    }

    // Each element is what the user types while the program waits for a key: keys of one wait
    // are typed ahead of the program, the next ones only once it waits again. True when the menu
    // returned.
    bool run(const std::vector<Keys>& waits) {
        for (const Keys& keys : waits) {
            machine.keyboard.pause();
            testing_support::press(machine.keyboard, keys);
        }
        try {
            other::runOtherFunctionsMenu(program);
            return true;
        } catch (const platform::ScriptEnded&) {
            return false;
        }
    }

    // What was drawn, in order: * the menu, M A G the displays, C a pass of the colour settings,
    // R the progress screen of a redo, P the printer-ready box, O the order form's prompt, W the
    // letter writer.
    std::string trace() const {
        std::string shown;
        for (const auto& put : machine.console.puts) {
            if (put.text == kTitle) shown += '*';
            if (put.text.starts_with(" Month ")) shown += 'M';
            if (put.text == " Capricorn the Goat ") shown += 'A';
            if (put.text == " 1st Paper ") shown += 'G';
            if (put.text.starts_with(" Press the number key")) shown += 'C';
            if (put.text == " Your names are being alphabetized... please wait. ") shown += 'R';
            if (put.text == " Ensure your printer is on and ONLINE ") shown += 'P';
            if (put.text.starts_with(" Turn printer on")) shown += 'O';
            if (put.text.starts_with(" F1/PRINT F3/RETRIEVE")) shown += 'W';
        }
        return shown;
    }
};

TEST(OtherFunctionsMenu, ShowsItsEntriesAndStaysOnTheScreenAfterF10) {
    MenuBook book;
    ASSERT_TRUE(book.run({keyF10}));
    const auto& console = book.machine.console;
    const Attr frame{5, 0}, regular{0, 7}, instruction{7, 1}, highlight{15, 0};
    EXPECT_EQ(console.rowText(1, 32, 48), " 5 names in use. ") << console.dump();
    EXPECT_EQ(console.rowText(3, 18, 64), kTitle);
    EXPECT_EQ(console.attrAt(3, 18), frame);
    EXPECT_EQ(console.rowText(5, 10, 28), " Print a list of : ");
    EXPECT_EQ(console.rowText(6, 16, 59), "Large labels(1-7/16) : Small labels(15/16). ");
    EXPECT_EQ(console.rowText(8, 16, 68), "Total listing of all your information (plain paper). ");
    EXPECT_EQ(console.rowText(11, 10, 30), " Display a list of : ");
    EXPECT_EQ(console.rowText(16, 10, 36), " List of actions to take : ");
    EXPECT_EQ(console.rowText(19, 16, 52), "Write a short letter up to 20 lines. ");
    EXPECT_EQ(console.rowText(23, 10, 68),
              " Enter the CAPITAL <?> letter for one of the choices above ");
    EXPECT_EQ(console.rowText(25, 1, 29), " F10 is END OTHER FUNCTIONS  ");
    EXPECT_EQ(console.attrAt(25, 1), instruction);
    EXPECT_EQ(console.attrAt(25, 29), (Attr{0, 0}));
    for (int row : {5, 11, 16})
        EXPECT_EQ(console.attrAt(row, 10), regular) << row;
    EXPECT_EQ(console.attrAt(23, 10), highlight);

    // Each entry: its letter in the highlight colours, the rest of the text in the instruction
    // ones.
    const struct {
        int row;
        int column;
        std::string text;
    } entries[] = {
        {6, 16, "Large"},    {6, 39, "Small"},   {7, 16, "Names,"}, {8, 16, "Total"},
        {9, 16, "Invoice"},  {12, 16, "Astrol"}, {13, 16, "Gifts"}, {14, 16, "Months,"},
        {17, 16, "Colours"}, {18, 16, "Redo"},   {19, 16, "Write"},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.text);
        const int end = e.column + static_cast<int>(e.text.size()) - 1;
        EXPECT_EQ(console.rowText(e.row, e.column, end), e.text);
        EXPECT_EQ(console.attrAt(e.row, e.column), highlight);
        EXPECT_EQ(console.attrAt(e.row, e.column + 1), instruction);
        EXPECT_EQ(console.attrAt(e.row, end), instruction);
    }
    EXPECT_EQ(console.attrAt(9, 15), (Attr{0, 0}));
}

// One choice runs one entry; the key waiting when the entry returns is thrown away, except after
// I; every entry draws the menu again, keys that choose nothing do not.
TEST(OtherFunctionsMenu, KeyHandling) {
    struct Case {
        std::vector<Keys> waits;
        bool returned;
        std::string trace;
        int labelGap;
    };
    const Case cases[] = {
        {{"x", "1", keyEnter, keyEsc, "?" + keyF(1) + keyUp + keyPgDn + keyDel, keyF10},
         true,
         "*",
         3},
        {{"m", "A", keyF10}, true, "*M*", 3},    // the key that closes a display chooses nothing
        {{"a", keyF10, keyF10}, true, "*A*", 3}, // F10 too
        {{"G", "m", keyF10}, true, "*G*", 3},
        {{"mA", keyF10}, true, "*M*", 3}, // typed ahead: the display ends on it at once
        {{"c", "q", keyF10}, true, "*C*", 3},
        {{"C", "Q" + Keys("m"), keyF10}, true, "*C*", 3},
        {{"r", keyF10}, true, "*R*", 3},
        {{"r" + Keys("m"), keyF10}, true, "*R*", 3},
        {{"w", "x" + keyF10, keyF10}, true, "*W*", 3},
        {{"W", keyF10, "m", "A", keyF10}, true, "*W*M*", 3},
        {{"W" + keyF10 + Keys("m"), keyF10}, true, "*W*", 3}, // typed ahead, after the letter
        // The order form takes the key that answers its prompt: it chooses nothing after it.
        {{"i", "m", "x", keyF10}, true, "*O*", 3},
        // F10 at a printer prompt goes back to the menu; the key after it is the menu's.
        {{"t", keyF10, "n", keyF10, "m", "A", keyF10}, true, "*P*P*M*", 3},
        {{"l", keyF10, keyF10}, true, "*P*", 5},
        {{"L", keyF10, "s", keyF10, keyF10}, true, "*P*P*", 2},
        {{"S", keyF10, "l", keyF10, keyF10}, true, "*P*P*", 5},
        {{"m"}, false, "*M", 3}, // a display waits for its key
    };
    for (const Case& c : cases) {
        std::string script;
        for (const Keys& keys : c.waits)
            script += testing::PrintToString(keys) + " |";
        SCOPED_TRACE(script);
        MenuBook book;
        testing_support::heldUser(book.program).labelGap = 3;
        EXPECT_EQ(book.run(c.waits), c.returned);
        EXPECT_EQ(book.trace(), c.trace);
        EXPECT_EQ(book.program.user().labelGap, c.labelGap);
        EXPECT_EQ(book.machine.keyboard.pending(), 0u);
    }
}

// Each printing entry prints one job once its prompt is answered; the label runs ask which names.
TEST(OtherFunctionsMenu, PrintingEntriesPrint) {
    const std::pair<const char*, std::vector<Keys>> cases[] = {
        {"labels", {"L", "x", "*\r", keyF10}},
        {"phone list", {"N", "x", keyF10}},
        {"total listing", {"T", "x", keyF10}},
        {"order form", {"I", "x", keyF10}},
    };
    for (const auto& [what, waits] : cases) {
        SCOPED_TRACE(what);
        MenuBook book;
        ASSERT_TRUE(book.run(waits));
        ASSERT_EQ(book.machine.printer.jobs.size(), 1u);
        EXPECT_FALSE(book.machine.printer.jobs[0].empty());
    }
}

// The label gap chosen here is the one the next save of the user data file writes.
TEST(OtherFunctionsMenu, LabelGapIsSavedWithTheUserData) {
    MenuBook book;
    ASSERT_TRUE(book.run({"s", keyF10, keyF10}));
    EXPECT_EQ(book.file(store::kUserDataFile), "\"01-01-1990\",5,5,\"\",5,0,0,7,7,1,15,0,5\r\n");
    store::saveUserData(book.dir.path(), book.program.user(), book.program.today());
    EXPECT_EQ(book.file(store::kUserDataFile), "\"01-05-1990\",5,5,\"\",5,0,0,7,7,1,15,0,2\r\n");
}

// A name changed after it was filed stands at its old place until R files every name again; the
// order file is written, the user data file is not.
TEST(OtherFunctionsMenu, RedoFilesTheNamesByTheirPresentKeys) {
    MenuBook book;
    auto& records = book.program.records();
    records.readRecord(3);
    records.setField(Field::family_name, "Young");
    book.program.replaceRecord(3);
    ASSERT_EQ(book.program.index().position[3], 3); // Baker's old place, before Dunn and Moore
    const std::string userData = book.file(store::kUserDataFile);

    ASSERT_TRUE(book.run({"R", keyF10}));
    const store::SortIndex& index = book.program.index();
    EXPECT_EQ(index.position[1], 1);
    EXPECT_EQ(index.position[2], 2);
    EXPECT_EQ(index.position[3], 5); // Dunn
    EXPECT_EQ(index.position[4], 4); // Moore
    EXPECT_EQ(index.position[5], 3); // Young
    EXPECT_EQ(index.letterStart[4], 3);
    EXPECT_EQ(index.letterStart[13], 4);
    EXPECT_EQ(index.letterStart[25], 5);
    EXPECT_EQ(index.letterStart[2], 0);
    EXPECT_EQ(book.program.user().sortedCount, 5);
    EXPECT_EQ(store::loadSortIndex(book.dir.path(), 5).position, index.position);
    EXPECT_EQ(store::loadSortIndex(book.dir.path(), 5).letterStart, index.letterStart);
    EXPECT_EQ(book.file(store::kUserDataFile), userData);
}

} // namespace
