/*
 * Runs the letter editor against a real temporary directory, a scripted keyboard and a memory
 * console. A test prepares a book, plays keys with run and then looks at the letter, the files and
 * the screen. run returns true when F10 leaves the editor and false when the keys run out, and in
 * that case the screen stays as the last key left it, ready for inspection. The last test goes
 * through the whole program instead, with an error screen and a restart between two visits to the
 * editor.
 */
#include "letter/letter_editor.hpp"

#include "letter/letter_file.hpp"
#include "shell/start_up.hpp"
#include "support/letter_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

using kit::TypingMode;
using letter::LetterText;
using platform::Attr;
using namespace testing_support;

// Each pair is text colour, then background. Black on black marks places where the editor has
// written nothing or has cleared up.
constexpr Attr kRegular{0, 7}, kInstruction{7, 1}, kHighlight{15, 0}, kBlack{0, 0};

// The text has 66 characters from column 5 on, but the typing mode starts in column 70 and covers
// the last one. The tests therefore compare 65 characters.
const std::string kStatus = " F1/PRINT F3/RETRIEVE F4/SAVE  LINE: F5/insert F6/remove F10/QUIT ";

// A letter line takes up 70 columns on the screen, 5 to 74, with blanks after its text.
std::string padded(std::string text) {
    text.resize(70, ' ');
    return text;
}

// Bea Moore was last shown in the detail panel; the letter holds an earlier one.
struct EditorBook : LetterBook {
    EditorBook() {
        program.records().readRecord(4);
        program.records().copyToWorking(); // untrimmed, as the form editor leaves it
        auto& letter = program.letter;
        letter.line(1) = "Dear Sir;";
        letter.line(2) = "kept";
        letter.line(20) = "Cheers";
        letter.line(21) = "out of sight";
    }
    const platform::MemoryConsole& screen() const { return machine.console; }
    std::filesystem::path file(std::string_view name) const {
        return dir.path() / (std::string(name) + ".ltr");
    }
};

TEST(LetterEditor, OpensWithTheGreetingOfTheLastNameAndTheClosing) {
    EditorBook book;
    EXPECT_FALSE(book.run({}));
    const auto& letter = book.program.letter;
    // The name is stored with its padding, yet it appears trimmed in the greeting and in the
    // address line.
    EXPECT_EQ(letter.line(1), "Dear Bea;");
    EXPECT_EQ(letter.line(2), "kept");
    EXPECT_EQ(letter.line(20), "Yours truly;");
    EXPECT_EQ(letter.line(21), "out of sight");

    const auto& s = book.screen();
    EXPECT_EQ(s.rowText(1, 32, 48), " 5 names in use. ");
    EXPECT_EQ(s.rowText(2, 1, 22), "   To: Mrs Bea Moore  ");
    EXPECT_EQ(s.attrAt(2, 3), kHighlight);
    EXPECT_EQ(s.rowText(24, 5, 69), kStatus.substr(0, 65));
    EXPECT_EQ(s.attrAt(24, 5), kInstruction);
    EXPECT_EQ(s.rowText(24, 70, 78), "Insert   ");
    EXPECT_EQ(s.attrAt(24, 70), kHighlight);
    EXPECT_EQ(book.shownLine(1), padded("Dear Bea;"));
    EXPECT_EQ(book.shownLine(2), padded("kept"));
    EXPECT_EQ(book.shownLine(20), padded("Yours truly;"));
    EXPECT_EQ(s.rowText(23), std::string(80, ' '));
    // The cursor line in the regular colours, the cursor on its first character.
    EXPECT_EQ(s.attrAt(3, 5), kHighlight);
    EXPECT_EQ(s.attrAt(3, 6), kRegular);
    EXPECT_EQ(s.attrAt(3, 74), kRegular);
    EXPECT_EQ(s.attrAt(4, 5), kInstruction);
    // Columns 4 and 75 lie just outside the line and must not take its colours.
    EXPECT_EQ(s.attrAt(3, 4), kBlack);
    EXPECT_EQ(s.attrAt(3, 75), kBlack);
}

// Where the cursor stands after the keys, and what the screen shows around it.
TEST(LetterEditor, ShowsTheCursorAsTheCharacterUnderIt) {
    struct Case {
        const char* what;
        Keys keys;
        int row, column;
        char under;
    };
    // After "ab" the cursor is at column 2, which is screen column 7, on the D that was pushed
    // right. Down keeps column 2, the p of "kept". On the long line End goes to column 69 and six
    // times Right to 75, screen column 80.
    const Case cases[] = {
        {"after typing", "ab", 3, 7, 'D'},
        {"on the next line", "ab" + keyDown, 4, 7, 'p'},
        {"after the last character", keyDown + keyEnd + keyRight, 4, 9, ' '},
        {"at screen column 80 on a long line", keyDown * 4 + keyEnd + keyRight * 6, 7, 80, ' '},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorBook book;
        book.program.letter.line(5) = std::string(90, 'x');
        EXPECT_FALSE(book.run(c.keys));
        const auto& s = book.screen();
        EXPECT_EQ(s.rowText(c.row, c.column, c.column), std::string(1, c.under));
        EXPECT_EQ(s.attrAt(c.row, c.column), kHighlight);
        // The rest of the cursor line in the regular colours, every other line in the
        // instruction ones.
        for (int row = 3; row <= 22; ++row) {
            // Samples one place per row that is not the cursor itself.
            const int other = c.column == 5 ? 6 : 5;
            EXPECT_EQ(s.attrAt(row, other), row == c.row ? kRegular : kInstruction) << row;
        }
        EXPECT_EQ(book.shownLine(5), std::string(70, 'x')); // a long line shows 70 characters
    }
}

TEST(LetterEditor, ACursorRightOfTheLinesLeavesNoMark) {
    EditorBook book;
    book.program.letter.line(5) = std::string(90, 'x');
    // Column 80 lies outside the 70 columns that a redraw of the line covers, so the highlight
    // there has to be taken away separately when Home moves the cursor.
    EXPECT_FALSE(book.run(keyDown * 4 + keyEnd + keyRight * 6 + keyHome));
    const auto& s = book.screen();
    EXPECT_EQ(s.attrAt(7, 80), kBlack);
    EXPECT_EQ(s.attrAt(7, 5), kHighlight);
}

TEST(LetterEditor, InsSwapsTheTypingModeSharedWithTheFormEditor) {
    EditorBook book;
    book.program.typingMode = TypingMode::typeOver; // as the form editor left it
    // X replaces the D because the mode is still type over; after Ins the Y is inserted in front
    // of the e.
    EXPECT_FALSE(book.run("X" + keyIns + "Y"));
    EXPECT_EQ(book.program.letter.line(1), "XYear Bea;");
    EXPECT_EQ(book.program.typingMode, TypingMode::insert);
    EXPECT_EQ(book.screen().rowText(24, 70, 78), "Insert   ");
}

TEST(LetterEditor, F10LeavesAndTheLetterWaitsForTheNextVisit) {
    EditorBook book;
    // Ins is pressed before leaving so that the second visit can show that the mode is kept as
    // well as the text.
    EXPECT_TRUE(book.run(keyDown + "new " + keyIns + keyF10));
    EXPECT_EQ(book.screen().rowText(3), std::string(80, ' '));
    EXPECT_EQ(book.screen().attrAt(3, 5), kBlack);

    book.program.records().working[store::Field::first_name] = "Ann";
    book.program.letter.line(1) = "changed";
    book.program.letter.line(20) = "changed";
    EXPECT_FALSE(book.run({}));
    const auto& letter = book.program.letter;
    EXPECT_EQ(letter.line(1), "Dear Ann;");
    EXPECT_EQ(letter.line(2), "new kept");
    EXPECT_EQ(letter.line(20), "Yours truly;");
    EXPECT_EQ(book.screen().rowText(24, 70, 78), "Type over");
}

std::string emptyLines(int n) {
    std::string bytes;
    for (int i = 0; i < n; ++i)
        bytes += "\"\"\r\n";
    return bytes;
}

TEST(LetterEditor, SavesTheLetterAsItStands) {
    const Keys typeBlank = keyDown + keyEnd + keyRight + " ";
    EditorBook asked;
    // The keys end inside the prompt, which leaves it on the screen to be read.
    EXPECT_FALSE(asked.run(typeBlank + keyF(4)));
    const auto& prompt = asked.screen();
    EXPECT_EQ(prompt.rowText(10, 9, 72),
              " Enter a filename to save, maximum 8 characters, .LTR is added. ");
    EXPECT_EQ(prompt.attrAt(10, 9), kRegular);
    EXPECT_EQ(prompt.rowText(11, 9, 72), std::string(64, ' '));
    EXPECT_EQ(prompt.attrAt(13, 72), kRegular);
    // The name field is columns 36 to 43, eight places between the colons.
    EXPECT_EQ(prompt.rowText(12, 35, 44), ":        :");

    EditorBook book;
    EXPECT_FALSE(book.run(typeBlank + keyF(4) + "mine\r"));
    // The blank typed last is written too; the redraw of the lines then removes it.
    EXPECT_EQ(readFile(book.file("mine")),
              "\"Dear Bea;\"\r\n\"kept \"\r\n" + emptyLines(17) + "\"Yours truly;\"\r\n");
    EXPECT_EQ(book.program.letter.line(2), "kept");
    const auto& s = book.screen();
    for (int row = 10; row <= 13; ++row) {
        EXPECT_EQ(s.rowText(row, 5, 74), std::string(70, ' ')) << row;
        EXPECT_EQ(s.attrAt(row, 9), kInstruction) << row;
    }
    EXPECT_EQ(s.rowText(24, 5, 69), kStatus.substr(0, 65));
    EXPECT_EQ(s.rowText(24, 70, 78), "Insert   ");
    EXPECT_EQ(s.attrAt(4, 5), kHighlight); // column 0 of the same line
    EXPECT_EQ(s.attrAt(4, 6), kRegular);
}

// A folder typed in the name is one of the book's directory.
TEST(LetterEditor, SavesAndRetrievesInAFolderTyped) {
    EditorBook book;
    std::filesystem::create_directory(book.dir.path() / "sub");
    EXPECT_FALSE(
        book.run(keyDown + "x" + keyF(4) + "sub/mine\r" + keyCtrlEnd + keyF(3) + "sub/mine\r"));
    EXPECT_EQ(readFile(book.dir.path() / "sub" / "mine.ltr"),
              "\"Dear Bea;\"\r\n\"xkept\"\r\n" + emptyLines(17) + "\"Yours truly;\"\r\n");
    EXPECT_EQ(book.program.letter.line(2), "xkept");
}

TEST(LetterEditor, SavesNothingWithoutRoomOrName) {
    struct Case {
        const char* what;
        std::uint64_t free;
        Keys keys;
        bool prompted;
    };
    // 1500 free bytes are just enough for the prompt to appear; 1499 are not.
    const Case cases[] = {
        {"below 1500 free bytes: no prompt", 1499, keyF(4), false},
        {"an empty name", 1500, keyF(4) + "\r", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorBook book;
        book.machine.disk.free = c.free;
        EXPECT_FALSE(book.run(keyDown + keyEnd + c.keys));
        // The book's directory holds three entries before the keys are played; a saved letter
        // would be the fourth.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(book.dir.path()), {}), 3);
        // The prompt is gone from the screen by now, so the test searches the record of everything
        // printed.
        const bool prompted =
            std::any_of(book.screen().puts.begin(), book.screen().puts.end(),
                        [](const auto& put) { return put.text.starts_with(" Enter a filename"); });
        EXPECT_EQ(prompted, c.prompted);
        // Even when nothing is saved, the cursor goes back to column 0 of its line and leaves no
        // mark at column 4.
        EXPECT_EQ(book.screen().attrAt(4, 5), kHighlight);
        EXPECT_EQ(book.screen().attrAt(4, 9), kRegular);
    }
}

TEST(LetterEditor, RetrievesALetterFile) {
    EditorBook book;
    writeFile(book.file("old"), "\"  From the file\"\r\n" + emptyLines(18) + "\"Bye\"\r\n");
    EXPECT_FALSE(book.run(keyDown * 3 + keyF(3) + "old\r"));
    const auto& puts = book.screen().puts;
    EXPECT_TRUE(std::any_of(puts.begin(), puts.end(), [](const auto& put) {
        return put.row == 10 && put.col == 9 &&
               put.text == " Enter a file to retrieve, maximum 8 characters, .LTR is added. ";
    }));
    const auto& letter = book.program.letter;
    EXPECT_EQ(letter.line(1), "  From the file");
    EXPECT_EQ(letter.line(2), "");
    EXPECT_EQ(letter.line(20), "Bye");
    EXPECT_EQ(letter.line(21), "out of sight");
    EXPECT_EQ(book.shownLine(1), padded("  From the file"));
    EXPECT_EQ(book.shownLine(20), padded("Bye"));
    EXPECT_EQ(book.screen().attrAt(3, 5), kHighlight); // line 1, column 0
    EXPECT_EQ(book.screen().rowText(2, 3, 21), " To: Mrs Bea Moore ");
}

TEST(LetterEditor, RetrievesNothingForAnEmptyName) {
    EditorBook book;
    EXPECT_FALSE(book.run(keyDown + "x" + keyF(3) + "\r"));
    EXPECT_EQ(book.program.letter.line(2), "xkept");
    EXPECT_EQ(book.screen().attrAt(3, 5), kHighlight);
}

// The letter kept at the error screen comes back after the restart.
TEST(LetterEditor, AfterTheRestartTheKeptLetterIsRetrieved) {
    LetterBook book;
    // The keys that lead from the program's start to the letter editor; they are needed again
    // after the restart.
    const Keys writer = "a" + keyF(3) + "w";
    // No file has the name "typo", so retrieving it fails and brings up the error screen while
    // "Hello" is in no file yet.
    press(book.machine.keyboard, writer + keyDown + "Hello" + keyF(3) + "typo\r");
    book.machine.keyboard.pause(); // the error screen; any key starts again
    // The x answers the error screen; the kept letter is then fetched by its file name, "unsaved".
    press(book.machine.keyboard, "x" + writer + keyF(3) + "unsaved\r");
    EXPECT_THROW(shell::runKardello(book.machine.platform, book.dir.path()), platform::ScriptEnded);
    EXPECT_EQ(book.shownLine(2), padded("Hello"));
}

} // namespace
