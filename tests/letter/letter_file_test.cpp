/*
 * Checks the letter's file format and the files that hold letters, in temporary directories. The
 * first part covers formatting, parsing, saving and retrieving by typed name, where a failure
 * throws and leaves the letter as it was. The second part covers letters nobody saved:
 * keepUnsavedLetter puts one in a numbered file, takeBackKeptLetter brings the newest back, and
 * dropKeptLetter removes its file. The fields filed and kept of a LetterText tie these together:
 * the bytes already in a file of the user's, and the path of the kept file the letter came from.
 */
#include "letter/letter_file.hpp"

#include "platform/run_failure.hpp"
#include "support/book_fixture.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using letter::LetterText;
using platform::RunFailure;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

LetterText greeting() {
    LetterText letter;
    letter.line(1) = "Dear Ann;";
    letter.line(20) = "Yours truly;";
    return letter;
}

std::string emptyLines(int n) {
    std::string bytes;
    for (int i = 0; i < n; ++i)
        bytes += "\"\"\r\n";
    return bytes;
}

TEST(LetterFile, IsTwentyQuotedLines) {
    EXPECT_EQ(letter::formatLetterFile(greeting()),
              "\"Dear Ann;\"\r\n" + emptyLines(18) + "\"Yours truly;\"\r\n");
    // Each of the 20 lines costs two quotes, a carriage return and a line feed, 80 bytes in all;
    // the two texts add 9 and 12.
    EXPECT_EQ(letter::formatLetterFile(greeting()).size(), 101u);

    LetterText letter;
    letter.line(2) = "  lead and trail  ";
    // A double quote inside the text would end the value early, so it is written as a single one.
    letter.line(3) = "a \"quote\", kept";
    // A line is cut to 255 characters in the file.
    letter.line(4) = std::string(300, 'x');
    letter.line(21) = "never written";
    EXPECT_EQ(letter::formatLetterFile(letter),
              emptyLines(1) + "\"  lead and trail  \"\r\n" + "\"a 'quote', kept\"\r\n" + "\"" +
                  std::string(255, 'x') + "\"\r\n" + emptyLines(16));
}

TEST(LetterFile, SavedLettersComeBackAsTheyWere) {
    TempDir dir;
    LetterText letter = greeting();
    letter.line(2) = "   Leading blanks, commas, and \"quotes\"";
    letter.line(21) = "overflow";
    writeFile(dir.path() / "mine.ltr", "an older letter");
    letter::saveLetterFile(dir.path(), "mine", letter);
    EXPECT_EQ(readFile(dir.path() / "mine.ltr").size(), 101u + 39u);

    LetterText back;
    back.line(5) = "replaced";
    back.line(21) = "kept";
    letter::retrieveLetterFile(dir.path(), "mine", back);
    EXPECT_EQ(back.line(1), "Dear Ann;");
    EXPECT_EQ(back.line(2), "   Leading blanks, commas, and 'quotes'");
    EXPECT_EQ(back.line(5), "");
    EXPECT_EQ(back.line(20), "Yours truly;");
    EXPECT_EQ(back.line(21), "kept");
    EXPECT_EQ(fs::directory_iterator(dir.path())->path().filename(), "mine.ltr"); // no leftovers
}

std::string lineFeedsAlone(std::string bytes) {
    std::erase(bytes, '\r');
    return bytes;
}

TEST(LetterFile, ReadsTheOldProgramsFiles) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string line1, line2, line20;
    };
    // Each case has at least 20 lines, the number a letter needs. The empty-line case adds up to 3
    // + 17; in the Ctrl-Z case the 20th value ends without a line break.
    const Case cases[] = {
        {"line feeds alone", "\"a\"\n\"b\"\n" + lineFeedsAlone(emptyLines(18)), "a", "b", ""},
        {"more than 20 lines: the 20th is the last read", emptyLines(19) + "\"20\"\r\n\"21\"\r\n",
         "", "", "20"},
        {"a Ctrl-Z after the 20th line", emptyLines(19) + "\"z\"\x1a", "", "", "z"},
        {"empty lines are empty values", "\"a\"\r\n\r\n\"c\"\r\n" + emptyLines(17), "a", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto lines = letter::parseLetterFile(c.bytes);
        EXPECT_EQ(lines[0], c.line1);
        EXPECT_EQ(lines[1], c.line2);
        EXPECT_EQ(lines[19], c.line20);
    }
}

TEST(LetterFile, AMissingOrShortFileIsAFailureAndChangesNothing) {
    TempDir dir;
    writeFile(dir.path() / "short.ltr", emptyLines(19));
    // Ctrl-Z ends the text, so only the 10 lines before it count although 20 are there.
    writeFile(dir.path() / "cut.ltr", emptyLines(10) + "\x1a" + emptyLines(10));
    for (const char* name : {"missing", "short", "cut"}) {
        SCOPED_TRACE(name);
        LetterText letter = greeting();
        EXPECT_THROW(letter::retrieveLetterFile(dir.path(), name, letter), RunFailure);
        // The letter may change only once all 20 lines have been read; filling it line by line
        // would leave a mixture after a short file.
        EXPECT_EQ(letter.lines, greeting().lines);
    }
}

// A name is used as typed: nothing in it is expanded, and a directory in it is one from the
// book's directory, or the absolute one typed.
TEST(LetterFile, NamesAreUsedAsTyped) {
    TempDir dir;
    // The book lies one level down so that "../x" still ends up inside the temporary directory.
    const fs::path book = dir.path() / "book";
    fs::create_directories(book / "sub");
    struct Case {
        std::string name;
        fs::path file;
    };
    // The ending is added to the name before it becomes a path, so ".." gives a file called
    // "...ltr" and not the parent directory. An absolute name replaces the book's directory
    // altogether.
    const Case cases[] = {
        {"-rf", book / "-rf.ltr"},
        {".hidden", book / ".hidden.ltr"},
        {"..", book / "...ltr"},
        {"a b", book / "a b.ltr"},
        {"*", book / "*.ltr"},
        {"~", book / "~.ltr"},
        {"$HOME", book / "$HOME.ltr"},
        {"a\\b", book / "a\\b.ltr"},
        {"`ls`", book / "`ls`.ltr"},
        {"sub/x", book / "sub" / "x.ltr"},
        {"../x", dir.path() / "x.ltr"},
        {(dir.path() / "y").string(), dir.path() / "y.ltr"}, // absolute, longer than 8 here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LetterText letter = greeting();
        letter::saveLetterFile(book, c.name, letter);
        EXPECT_TRUE(fs::is_regular_file(c.file));
        // A fresh letter shows that the same name leads to the same file when reading.
        LetterText back;
        letter::retrieveLetterFile(book, c.name, back);
        EXPECT_EQ(back.line(1), "Dear Ann;");
    }
}

TEST(LetterFile, AFolderThatDoesNotExistIsAFailure) {
    TempDir dir;
    for (const char* name : {"none/x", "none/"}) {
        SCOPED_TRACE(name);
        LetterText letter = greeting();
        EXPECT_THROW(letter::saveLetterFile(dir.path(), name, letter), RunFailure);
        EXPECT_THROW(letter::retrieveLetterFile(dir.path(), name, letter), RunFailure);
        EXPECT_EQ(letter.lines, greeting().lines);
    }
    // Neither call may create the folder or leave a partly written file behind.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(LetterFile, AnUnsavedLetterIsKeptWithoutReplacingAnother) {
    TempDir dir;
    const fs::path& d = dir.path();
    LetterText letter = greeting();
    letter.line(2) = "first";
    EXPECT_EQ(letter::keepUnsavedLetter(d, letter).file, d / "unsaved.ltr");
    EXPECT_EQ(readFile(d / "unsaved.ltr"), letter::formatLetterFile(letter));
    EXPECT_EQ(letter::keepUnsavedLetter(d, letter).file,
              d / "unsaved.ltr"); // the same letter, once

    letter.line(2) = "second";
    // The file unsaved.ltr holds a different letter, so the next free number is taken.
    EXPECT_EQ(letter::keepUnsavedLetter(d, letter).file, d / "unsaved2.ltr");
    EXPECT_NE(readFile(d / "unsaved.ltr").find("\"first\""), std::string::npos);

    // A letter as it was saved or retrieved is in its file already.
    letter::saveLetterFile(d, "mine", letter);
    letter.line(2) = "third";
    // When filed equals the letter's present file form, there is nothing to keep and the returned
    // path is empty.
    letter.filed = letter::formatLetterFile(letter);
    EXPECT_EQ(letter::keepUnsavedLetter(d, letter).file, fs::path());

    // When all nine hold other letters, the oldest goes.
    for (int i = 3; i <= 9; ++i)
        writeFile(d / ("unsaved" + std::to_string(i) + ".ltr"), "other");
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
    // Age is judged by the time of the last write, so the fourth file is made a day older than the
    // rest.
    fs::last_write_time(d / "unsaved4.ltr", old);
    // With filed still set, the letter would count as saved and no file would be replaced.
    letter.filed.clear();
    EXPECT_EQ(letter::keepUnsavedLetter(d, letter).file, d / "unsaved4.ltr");
    EXPECT_EQ(readFile(d / "unsaved4.ltr"), letter::formatLetterFile(letter));
}

// Nothing to lose: no line holds more than blanks (the overflow line is never saved).
TEST(LetterFile, AnEmptyLetterIsNotKept) {
    TempDir dir;
    LetterText letter;
    letter.line(7) = "   ";
    letter.line(21) = "out of sight";
    EXPECT_EQ(letter::keepUnsavedLetter(dir.path(), letter).file, fs::path());
    // A single character that is not a blank makes the letter worth keeping.
    letter.line(20) = ".";
    EXPECT_EQ(letter::keepUnsavedLetter(dir.path(), letter).file, dir.path() / "unsaved.ltr");
}

// The program is failing or ending when it keeps a letter: a failure to keep it is told, not
// thrown.
TEST(LetterFile, KeepingALetterSaysWhyItCouldNot) {
    TempDir dir;
    // This directory is never created, so writing into it must fail.
    const fs::path gone = dir.path() / "gone";
    LetterText letter = greeting();
    letter.line(2) = "text";
    const letter::KeptLetter kept = letter::keepUnsavedLetter(gone, letter);
    EXPECT_FALSE(kept.safe());
    EXPECT_EQ(kept.file, fs::path());
    // The message has to name the file that could not be written, so that the user can be told.
    EXPECT_NE(kept.failure.find((gone / "unsaved.ltr").string()), std::string::npos)
        << kept.failure;
    // Nothing to keep is safe, wherever.
    EXPECT_TRUE(letter::keepUnsavedLetter(gone, LetterText{}).safe());
}

// The newest kept letter is the letter at the next start: changed, it goes back to its own file;
// saved, printed or replaced, the file goes.
TEST(LetterFile, AKeptLetterComesBackAndGoesBackToItsFile) {
    TempDir dir;
    const fs::path& d = dir.path();
    LetterText none;
    // Having no kept file is an ordinary start and gives false, not a failure.
    EXPECT_FALSE(letter::takeBackKeptLetter(d, none));

    LetterText older = greeting(), newer = greeting();
    older.line(2) = "older";
    newer.line(2) = "newer";
    // The newer letter has the lower number, so the choice must go by time and not by name.
    writeFile(d / "unsaved.ltr", letter::formatLetterFile(newer));
    writeFile(d / "unsaved3.ltr", letter::formatLetterFile(older));
    fs::last_write_time(d / "unsaved3.ltr",
                        fs::file_time_type::clock::now() - std::chrono::hours(1));
    fs::create_symlink(d / "unsaved.ltr", d / "unsaved2.ltr"); // newest, but a link: not read

    LetterText letter;
    ASSERT_TRUE(letter::takeBackKeptLetter(d, letter));
    EXPECT_EQ(letter.line(2), "newer");
    // The letter remembers its file; the later calls depend on this path.
    EXPECT_EQ(letter.kept, d / "unsaved.ltr");
    // Unchanged, it is safe where it is.
    EXPECT_EQ(letter::keepUnsavedLetter(d, letter).file, d / "unsaved.ltr");

    letter.line(2) = "newer, changed";
    // A changed letter overwrites its own kept file. Without the remembered path it would take
    // another number and the old state would stay beside it.
    EXPECT_EQ(letter::keepUnsavedLetter(d, letter).file, d / "unsaved.ltr");
    EXPECT_EQ(readFile(d / "unsaved.ltr"), letter::formatLetterFile(letter));
    EXPECT_NE(readFile(d / "unsaved3.ltr").find("\"older\""), std::string::npos);

    // Removes only the file this letter came from and clears the path; the older kept letter
    // remains for a later start.
    letter::dropKeptLetter(letter);
    EXPECT_FALSE(fs::exists(d / "unsaved.ltr"));
    EXPECT_TRUE(letter.kept.empty());
    EXPECT_TRUE(fs::exists(d / "unsaved3.ltr"));
}

TEST(LetterFile, AKeptFileThatIsNoLetterStaysAndBringsNothing) {
    TempDir dir;
    // One line is too few for a letter. Unlike retrieving by name, taking back answers with false
    // instead of throwing, and leaves both the file and the letter as they are.
    writeFile(dir.path() / "unsaved.ltr", "\"only one line\"\r\n");
    LetterText letter;
    EXPECT_FALSE(letter::takeBackKeptLetter(dir.path(), letter));
    EXPECT_TRUE(letter.kept.empty());
    EXPECT_EQ(letter.line(1), "");
    EXPECT_TRUE(fs::exists(dir.path() / "unsaved.ltr"));
}

} // namespace
