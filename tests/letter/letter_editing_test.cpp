/*
 * Checks how single keystrokes change a letter of 20 visible lines and one overflow line, without
 * any screen. Most tests are tables: a case gives the lines and cursor before, the keys, and the
 * lines and cursor expected after, and one helper plays the keys through LetterEditing and
 * compares. Lines count from 1 and columns from 0. The last test looks instead at what each key
 * press returns, that is, the command it asks for and how much must be redrawn.
 */
#include "letter/letter_editing.hpp"

#include "support/keys.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using kit::TypingMode;
using letter::Cursor;
using letter::LetterEditing;
using letter::LetterText;
using letter::Redraw;
using namespace testing_support;

// The cast keeps the count from being taken for a character by the braces-free string
// constructor's overloads and avoids a sign conversion.
std::string chars(int n, char c = 'a') {
    return std::string(static_cast<std::size_t>(n), c);
}

// A full line of 70 characters whose last word, "bcdef", follows the blank at place 65.
const std::string kFull = chars(64) + " bcdef";

// The lines that are not empty, by number; 21 is the overflow line.
using Lines = std::map<int, std::string>;

// Lines that the map leaves out stay empty. As the expected letter is built here too, a case also
// proves that no line it fails to mention has received text, the overflow line included.
LetterText letterOf(const Lines& lines) {
    LetterText text;
    for (const auto& [n, line] : lines)
        text.line(n) = line;
    return text;
}

// The mode comes last with a default, so only a case that types over has to name it.
struct Case {
    const char* what;
    Lines before;
    Cursor from;
    Keys keys;
    Lines after;
    Cursor to;
    TypingMode mode = TypingMode::insert;
};

void check(const Case& c) {
    SCOPED_TRACE(c.what);
    LetterText text = letterOf(c.before);
    Cursor cursor = c.from;
    TypingMode mode = c.mode;
    // The editor works on the caller's text and cursor, which is why the results can be read from
    // these two variables after the last key.
    LetterEditing editing(text, cursor);
    for (const platform::Key key : c.keys.list)
        editing.press(key, mode);
    // All lines are compared at once, so text that lands on a wrong line fails the case even when
    // the cursor is right.
    EXPECT_EQ(text.lines, letterOf(c.after).lines);
    EXPECT_EQ(cursor.line, c.to.line);
    EXPECT_EQ(cursor.column, c.to.column);
}

TEST(LetterEditing, Typing) {
    // The wrap cases turn on the limit of 70. A g after kFull makes 71 characters, so the line
    // breaks at its last blank, at index 64: "bcdefg" goes in front of the text below, with a
    // blank between only if there is such text, and the cursor follows to column 6. If the line
    // below then becomes too long, it passes on its own last word: 7 + 61 + 5 = 73 characters, so
    // "dddd" moves down one more. A word without a blank cannot be broken and stays whole at 71.
    const Case cases[] = {
        {"insert", {{3, "abd"}}, {3, 2}, "c", {{3, "abcd"}}, {3, 3}},
        {"type over replaces the character under the cursor",
         {{3, "abd"}},
         {3, 2},
         "cx",
         {{3, "abcx"}},
         {3, 4},
         TypingMode::typeOver},
        {"beyond the end of a line a character is appended and the cursor follows it",
         {{1, "short"}, {5, chars(60)}},
         {5, 60},
         keyPgUp + "!",
         {{1, "short!"}, {5, chars(60)}},
         {1, 6}},
        {"a line of 70 takes the character, the cursor stands after it",
         {{2, chars(69)}},
         {2, 69},
         "b",
         {{2, chars(69) + "b"}},
         {2, 70}},
        {"a blank at the end of a full line is dropped; the cursor goes to the next line",
         {{4, kFull}, {5, "next"}},
         {4, 70},
         " ",
         {{4, kFull}, {5, "next"}},
         {5, 0}},
        {"... and on line 20 stays there", {{20, kFull}}, {20, 70}, " ", {{20, kFull}}, {20, 0}},
        {"a letter at the end of a full line takes its word down; the cursor follows the word",
         {{1, kFull}, {2, "next"}},
         {1, 70},
         "g",
         {{1, chars(64)}, {2, "bcdefg next"}},
         {2, 6}},
        {"onto an empty line, the moved word has no blank after it",
         {{1, kFull}},
         {1, 70},
         "gh",
         {{1, chars(64)}, {2, "bcdefgh"}},
         {2, 7}},
        {"a line that grows past 70 passes its own last word on, in the same keystroke",
         {{1, kFull}, {2, chars(61, 'c') + " dddd"}, {3, "end  "}},
         {1, 70},
         "g",
         {{1, chars(64)}, {2, "bcdefg " + chars(61, 'c')}, {3, "dddd end"}},
         {2, 6}},
        {"... down to line 20 and into the overflow line",
         {{19, kFull}, {20, chars(61, 'c') + " dddd"}, {21, "old"}},
         {19, 70},
         "g",
         {{19, chars(64)}, {20, "bcdefg " + chars(61, 'c')}, {21, "dddd old"}},
         {20, 6}},
        {"at the end of line 20 the word goes out of sight; the cursor stays on line 20",
         {{20, kFull}},
         {20, 70},
         "g",
         {{20, chars(64)}, {21, "bcdefg"}},
         {20, 6}},
        {"inserting into a full line breaks it at its last blank; the cursor moves on by one",
         {{6, kFull}},
         {6, 10},
         "x",
         {{6, chars(10) + "x" + chars(54)}, {7, "bcdef"}},
         {6, 11}},
        {"... but not past the new end of the line",
         {{6, kFull}},
         {6, 67},
         "x",
         {{6, chars(64)}, {7, "bcxdef"}},
         {6, 64}},
        {"a word longer than a line is kept whole; typing goes on below",
         {{8, chars(70)}},
         {8, 70},
         "bc",
         {{8, chars(70) + "b"}, {9, "c"}},
         {9, 1}},
        {"... on line 20 at its start",
         {{20, chars(70)}},
         {20, 70},
         "b",
         {{20, chars(70) + "b"}},
         {20, 0}},
        {"typing keeps a trailing blank", {{9, "y"}}, {9, 1}, " ", {{9, "y "}}, {9, 2}},
        {"a wrap removes the trailing blanks of every line",
         {{1, kFull}, {2, "x  "}, {9, "y"}},
         {9, 1},
         " " + keyUp * 8 + keyEnd + keyRight + Keys("g"),
         {{1, chars(64)}, {2, "bcdefg x"}, {9, "y"}},
         {2, 6}},
        {"control characters are not typed",
         {{3, "ab"}},
         {3, 1},
         Keys("\t\x1b\x01"),
         {{3, "ab"}},
         {3, 1}},
        {"letters with marks are typed",
         {{3, "ab"}},
         {3, 1},
         Keys("\x82"),
         {{3, "a\x82"
              "b"}},
         {3, 2}},
    };
    // When an insertion in mid-line causes the break, the cursor stays on its line but not beyond
    // the new end: from column 67 it would move to 68, yet the line now ends at 64.
    for (const Case& c : cases)
        check(c);
}

TEST(LetterEditing, Backspace) {
    const Case cases[] = {
        {"removes the character before the cursor",
         {{2, "abc"}},
         {2, 2},
         "\b",
         {{2, "ac"}},
         {2, 1}},
        {"beyond the end of the line it only brings the cursor to the end",
         {{2, "abc"}},
         {2, 9},
         "\b",
         {{2, "abc"}},
         {2, 3}},
        {"at column 0 it pulls the first word back to the end of the line above",
         {{2, chars(66)}, {3, "abc def"}},
         {3, 0},
         "\b",
         {{2, chars(66) + " abc"}, {3, "def"}},
         {3, 0}},
        {"... but not when it would make that line longer than 70",
         {{2, chars(66)}, {3, "abcd ef"}},
         {3, 0},
         "\b",
         {{2, chars(66)}, {3, "abcd ef"}},
         {3, 0}},
        {"a line without a blank goes back whole",
         {{2, "x"}, {3, "word"}},
         {3, 0},
         "\b",
         {{2, "x word"}},
         {3, 0}},
        {"one word per keystroke; a leading blank is an empty word",
         {{2, "x"}, {3, "one two"}},
         {3, 0},
         Keys("\b\b"),
         {{2, "x one two"}},
         {3, 0}},
        {"a line that begins with a blank loses that blank",
         {{2, "x"}, {3, " two"}},
         {3, 0},
         "\b",
         {{2, "x"}, {3, "two"}},
         {3, 0}},
        {"the pull-back redraws every line, which drops trailing blanks",
         {{2, "x"}, {3, "y"}, {7, "z  "}},
         {3, 0},
         "\b",
         {{2, "x y"}, {7, "z"}},
         {3, 0}},
        {"nothing on line 1", {{1, "abc"}}, {1, 0}, "\b", {{1, "abc"}}, {1, 0}},
        {"on a long line the column rule takes the cursor to the next line",
         {{4, chars(80)}},
         {4, 75},
         "\b",
         {{4, chars(79)}},
         {5, 0}},
        {"... and leaves it on line 20",
         {{20, chars(80)}},
         {20, 75},
         "\b",
         {{20, chars(79)}},
         {20, 0}},
    };
    for (const Case& c : cases)
        check(c);
}

TEST(LetterEditing, CursorKeys) {
    // The keys treat a short line differently. Up and Down pull the cursor back to the end of the
    // new line: from column 5 it comes to column 2 on "ab". PgUp and PgDn leave the column alone,
    // so the cursor may stand beyond the text until a later key such as Right brings it to the
    // end. End stops at column 69 at most, and Right at 75.
    const Case cases[] = {
        {"Enter goes to column 0 of the next line and splits nothing",
         {{4, "abcdef"}},
         {4, 3},
         keyEnter,
         {{4, "abcdef"}},
         {5, 0}},
        {"Enter on line 20 goes to line 1", {}, {20, 0}, keyEnter, {}, {1, 0}},
        {"Up on line 1 goes to line 20", {}, {1, 0}, keyUp, {}, {20, 0}},
        {"Down on line 20 goes to line 1", {}, {20, 0}, keyDown, {}, {1, 0}},
        {"Up and Down keep the column within the new line",
         {{3, "ab"}, {4, "abcdef"}, {5, "abcdefgh"}},
         {4, 5},
         keyDown + keyUp * 2,
         {{3, "ab"}, {4, "abcdef"}, {5, "abcdefgh"}},
         {3, 2}},
        {"PgUp and PgDn keep the column", {{7, "abc"}}, {7, 3}, keyPgDn, {{7, "abc"}}, {20, 3}},
        {"Home", {{7, "abc"}}, {7, 3}, keyHome, {{7, "abc"}}, {7, 0}},
        {"End on a line of 70 goes to its last character; Right then after it",
         {{7, chars(70)}},
         {7, 0},
         keyEnd,
         {{7, chars(70)}},
         {7, 69}},
        {"Right stops after the last character",
         {{7, "abc"}},
         {7, 0},
         keyRight * 5,
         {{7, "abc"}},
         {7, 3}},
        {"Right stops at the screen's last column on a long line",
         {{7, chars(90)}},
         {7, 69},
         keyRight * 10,
         {{7, chars(90)}},
         {7, 75}},
        {"Right beyond the end of a line comes back to its end",
         {{1, "abc"}, {7, chars(40)}},
         {7, 40},
         keyPgUp + keyRight,
         {{1, "abc"}, {7, chars(40)}},
         {1, 3}},
        {"Left stops at column 0", {{7, "abc"}}, {7, 1}, keyLeft * 3, {{7, "abc"}}, {7, 0}},
        {"Left past column 69 follows the column rule to the next line",
         {{7, chars(90)}},
         {7, 75},
         keyLeft,
         {{7, chars(90)}},
         {8, 0}},
        {"Del removes the character under the cursor, nothing at the end",
         {{7, "abc"}},
         {7, 1},
         keyDel + keyEnd + keyDel,
         {{7, "ac"}},
         {7, 2}},
        {"Ctrl+End empties the line; the column stays",
         {{7, "abc"}},
         {7, 2},
         keyCtrlEnd,
         {},
         {7, 2}},
        {"Ctrl+K removes the rest of the line from the cursor",
         {{7, "Dear Sirs"}},
         {7, 5},
         "\x0b",
         {{7, "Dear "}},
         {7, 5}},
        {"Ctrl+K beyond the end of the line changes nothing",
         {{1, "abc"}, {7, chars(40)}},
         {7, 40},
         keyPgUp + "\x0b",
         {{1, "abc"}, {7, chars(40)}},
         {1, 40}},
    };
    // Ctrl+K leaves the blank in "Dear " because it redraws no other lines; trailing blanks go
    // only with a redraw of all lines.
    for (const Case& c : cases)
        check(c);
}

TEST(LetterEditing, LinesInsertedAndRemoved) {
    // Every line gets its own text, so a line moved by one place too many or too few is noticed.
    Lines letter;
    for (int n = 1; n <= 20; ++n)
        letter[n] = "line " + std::to_string(n);
    Lines inserted = letter;
    for (int n = 21; n > 5; --n)
        inserted[n] = letter[n - 1];
    inserted.erase(5);
    Lines removed = letter;
    for (int n = 5; n < 20; ++n)
        removed[n] = letter[n + 1];
    removed[20] = "back";
    // Set only after both copies were made: neither expected letter may contain the old overflow
    // text.
    letter[21] = "lost";
    const Case cases[] = {
        {"F5 moves the lines down; line 20 goes to the overflow line, whose text is lost",
         letter,
         {5, 3},
         keyF(5),
         inserted,
         {5, 3}},
        {"F5 and then F6 give the letter back",
         letter,
         {5, 3},
         keyF(5) + keyF(6),
         [&] {
             Lines back = letter;
             back.erase(21);
             return back;
         }(),
         {5, 3}},
        {"F6 moves the lines up; line 20 gets the overflow line",
         [&] {
             Lines l = letter;
             l[21] = "back";
             return l;
         }(),
         {5, 0},
         keyF(6),
         removed,
         {5, 0}},
        {"F5 on line 20", {{20, "end  "}}, {20, 0}, keyF(5), {{21, "end  "}}, {20, 0}},
        {"both redraw every line, which drops trailing blanks",
         {{2, "x  "}, {20, "y "}},
         {9, 0},
         keyF(6),
         {{2, "x"}, {19, "y"}},
         {9, 0}},
    };
    for (const Case& c : cases)
        check(c);
}

// What the screen must show again, key by key.
TEST(LetterEditing, TellsWhatToShow) {
    struct Step {
        Keys key;
        letter::Command command;
        Redraw redraw;
    };
    using letter::Command;
    // The steps run in order on one letter, cursor and mode. A key without a meaning here, F9,
    // asks for the cursor only, whereas a Tab counts as typing and redraws the line although it
    // adds nothing. The four keys that leave the editing itself report a command and let the
    // caller carry it out.
    const Step steps[] = {
        {"a", Command::edit, Redraw::cursorLine},
        {keyIns, Command::edit, Redraw::typingMode},
        {keyF(9), Command::edit, Redraw::cursorOnly},
        {Keys("\t"), Command::edit, Redraw::cursorLine},
        {keyF(5), Command::edit, Redraw::allLines},
        {keyF(1), Command::print, Redraw::cursorOnly},
        {keyF(3), Command::retrieve, Redraw::cursorOnly},
        {keyF(4), Command::save, Redraw::cursorOnly},
        {keyF10, Command::leave, Redraw::cursorOnly},
    };
    LetterText text;
    Cursor cursor;
    TypingMode mode = TypingMode::insert;
    LetterEditing editing(text, cursor);
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::PrintToString(s.key));
        // Each step holds a single key, so the first is all there is.
        const auto effect = editing.press(s.key.list.front(), mode);
        EXPECT_EQ(effect.command, s.command);
        EXPECT_EQ(effect.redraw, s.redraw);
    }
    // The Ins step changed the caller's variable, which press takes by reference.
    EXPECT_EQ(mode, TypingMode::typeOver);
}

} // namespace
