/*
 * Tests one form at a time: a record is put in the program's buffer, the form is drawn over it,
 * and queued keys edit it until the form is completed, ended or out of keys. Typed text goes to a
 * working copy of the current field and reaches the buffer only when that field is left, so both
 * are checked besides the screen. The book outlives the form editor, which is why buffer, typing
 * mode and console can still be read after a run.
 */
#include "editor/form_editor.hpp"

#include "support/book_fixture.hpp"
#include "support/editor_fixture.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

namespace {

using editor::FormEditor;
using editor::FormOutcome;
using platform::Attr;
using platform::Key;
using platform::ScriptEnded;
using store::Field;
using store::fieldNumber;
using testing_support::Book;
using testing_support::caretOnScreen;
using testing_support::fieldOnScreen;
using testing_support::FormPlace;
using testing_support::keyCtrlEnd;
using testing_support::keyDel;
using testing_support::keyDown;
using testing_support::keyF10;
using testing_support::keyIns;
using testing_support::keyLeft;
using testing_support::keyRight;
using testing_support::Keys;
using testing_support::keyUp;
using testing_support::kFormPlaces;
namespace scan = platform::scan;

constexpr Attr kFrame{5, 0}, kRegular{0, 7}, kInstruction{7, 1}, kHighlight{15, 0};

// Fills the text with blanks up to the field's width, or cuts it there: padded("Mr", 0) is 12
// characters long.
std::string padded(std::string_view text, int field) {
    std::string s(text);
    s.resize(kFormPlaces.at(field).width, ' ');
    return s;
}

// Draws the form over `record` and runs the editor on `keys`; nullopt when the keys ran out.
std::optional<FormOutcome> runForm(Book& book, const store::AddressRecord& record,
                                   const Keys& keys) {
    // The buffer must be filled before the form is drawn, because the fields show what it holds.
    book.program.records().buffer = record;
    FormEditor form(book.program);
    form.draw();
    testing_support::press(book.machine.keyboard, keys);
    try {
        return form.edit();
    } catch (const ScriptEnded&) {
        return std::nullopt;
    }
}

TEST(FormEditor, KeysOnTheCurrentField) {
    constexpr int area = fieldNumber(Field::home_area); // 3 wide
    constexpr int title = fieldNumber(Field::title);    // 12 wide
    struct Case {
        const char* name;
        int field;
        const char* before;
        Keys keys;
        const char* after;
        int caret;
    };
    // Typing starts in insert mode: `12` on `902` gives `190` with the caret at 1, then `129` with
    // the caret at 2. The caret stops on the last place, where a further key replaces the
    // character: from place 2, `78` gives `907` and then `908`. Type over ends the same way, so
    // `abcd` in three places leaves `abd`. Backspace removes the character before the caret and
    // Del the one under it; the rest closes up and a blank fills the end.
    const Case cases[] = {
        {"insert at 0", area, "902", "X", "X90", 1},
        {"type over at 0", area, "902", keyIns + "X", "X02", 1},
        {"insert pushes the last character out", area, "902", "12", "129", 2},
        {"insert in the middle", title, "Smth", keyRight * 2 + "i", "Smith", 3},
        {"insert on the last place replaces it", area, "902", keyRight * 2 + "78", "908", 2},
        {"type over on the last place replaces it", area, "902", keyIns + keyRight * 2 + "78",
         "908", 2},
        {"type over runs to the end and stays", area, "   ", keyIns + "abcd", "abd", 2},
        {"caret stands on trailing blanks", title, "Dr", keyRight * 11 + "x", "Dr         x", 11},
        {"backspace at 0", area, "902", "\b", "902", 0},
        {"backspace in the middle", area, "902", keyRight * 2 + "\b", "92 ", 1},
        {"del at 0", area, "902", keyDel, "02 ", 0},
        {"del on the last place", area, "902", keyRight * 2 + keyDel, "90 ", 2},
        {"left at 0", area, "902", keyLeft, "902", 0},
        {"right stops at the last place", area, "902", keyRight * 5, "902", 2},
        {"left after right", area, "902", keyRight * 2 + keyLeft, "902", 1},
        {"character 127 is typed", area, "902", "\x7f",
         "\x7f"
         "90",
         1},
        {"letters with marks are typed", area, "902", "\x82\xe4",
         "\x82\xe4"
         "9",
         2},
        {"ignored control characters", area, "902", "\t\x1b\x01", "902", 0},
        {"ignored extended keys", area, "902",
         Keys(Key::extended(scan::Home)) + Key::extended(scan::End) + Key::extended(scan::PgUp) +
             Key::extended(scan::PgDn) + Key::extended(scan::F1),
         "902", 0},
        // The owner's entry comes with texts to replace ("MY OWN ENTRY", "use F2").
        {"ctrl+end clears from the caret", title, "use F2", keyRight * 2 + keyCtrlEnd, "us", 2},
        {"ctrl+k clears from the caret", title, "use F2", keyRight + "\x0b", "u", 1},
        {"ctrl+end at 0 empties the field", title, "use F2", keyCtrlEnd + "Ann", "Ann", 3},
        {"ctrl+end on the last place", area, "902", keyRight * 2 + keyCtrlEnd, "90", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new book for each case brings the typing mode back to insert, which the cases with Ins
        // change.
        Book book;
        store::AddressRecord record;
        record.setField(c.field, c.before);
        // One Down per field number leads from the title, field 0, to the field under test.
        runForm(book, record, keyDown * c.field + c.keys);
        const auto& console = book.machine.console;
        EXPECT_EQ(fieldOnScreen(console, c.field), padded(c.after, c.field));
        EXPECT_EQ(book.program.records().working[c.field], padded(c.after, c.field));
        EXPECT_EQ(caretOnScreen(console, c.field), c.caret);
        // The field is stored only when it is left.
        EXPECT_EQ(book.program.records().buffer.field(c.field), padded(c.before, c.field));
    }
}

TEST(FormEditor, InsSwapsTheProgramWideTypingMode) {
    Book book;
    runForm(book, {}, keyIns);
    EXPECT_EQ(book.program.typingMode, kit::TypingMode::typeOver);
    EXPECT_EQ(book.machine.console.rowText(24, 70, 78), "Type over");
    EXPECT_EQ(book.machine.console.attrAt(24, 70), kHighlight);
    // This run builds a second form editor on the same book; Ins brings insert back only because
    // the first swap was kept in the program.
    runForm(book, {}, keyIns);
    EXPECT_EQ(book.program.typingMode, kit::TypingMode::insert);
    EXPECT_EQ(book.machine.console.rowText(24, 70, 78), "Insert   ");
}

TEST(FormEditor, DrawsFieldsCaptionsAndMarkersInTheirColours) {
    Book book;
    const auto record = testing_support::makeRecord(
        {{Field::title, "Dr"}, {Field::first_name, "Ann"}, {Field::note, "likes tea"}});
    // Enter moves from the title to the first name, so field 1 is the current one and field 0
    // shows what remains after leaving.
    runForm(book, record, "\r");
    const auto& console = book.machine.console;
    for (int i = 0; i < store::kFieldCount; ++i) {
        const FormPlace& place = kFormPlaces.at(i);
        SCOPED_TRACE(place.caption);
        EXPECT_EQ(console.rowText(place.row - 2, place.column, place.column + place.width - 1),
                  place.caption);
        EXPECT_EQ(console.attrAt(place.row - 2, place.column), kFrame);
        EXPECT_EQ(fieldOnScreen(console, i), std::string(record.field(i)));
        EXPECT_EQ(console.attrAt(place.row, place.column + place.width - 1),
                  i == 1 ? kRegular : kInstruction);
    }
    // Field 0 was left: its pointer and caret marker are blanks in the highlight colours.
    EXPECT_EQ(console.charAt(6, 1), ' ');
    EXPECT_EQ(console.attrAt(6, 1), kHighlight);
    EXPECT_EQ(console.charAt(7, 3), ' ');
    EXPECT_EQ(console.attrAt(7, 3), kHighlight);
    // The first name starts at row 6, column 18. Its pointer stands two columns to the left, and
    // its caret marker on the row below, under place 0.
    EXPECT_EQ(console.charAt(6, 16), 16);
    EXPECT_EQ(console.attrAt(6, 16), kHighlight);
    EXPECT_EQ(console.charAt(7, 18), '^');
    EXPECT_EQ(console.attrAt(7, 18), kHighlight);
}

TEST(FormEditor, FieldOrderWrapsAroundBothWays) {
    struct Case {
        const char* name;
        Keys keys;
        int field; // where the pointer stands afterwards
    };
    // Fields run from 0 to 17. Up from 0 goes to 17 and Down from 17 to 0; nine Downs and two Ups
    // end at 7.
    const Case cases[] = {
        {"enter goes to the next field", "\r\r", 2},
        {"down goes to the next field", keyDown * 4, 4},
        {"up on title goes to note", keyUp, 17},
        {"down on note goes to title", keyUp + keyDown, 0},
        {"up from a later field", keyDown * 9 + keyUp * 2, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Book book;
        runForm(book, {}, c.keys);
        for (int i = 0; i < store::kFieldCount; ++i) {
            const FormPlace& place = kFormPlaces.at(i);
            // Each field is checked, not just the current one, because a pointer or caret marker
            // that was not wiped would show beside a field left earlier.
            EXPECT_EQ(book.machine.console.charAt(place.row, place.column - 2),
                      i == c.field ? 16 : ' ')
                << i;
            EXPECT_EQ(caretOnScreen(book.machine.console, i), i == c.field ? 0 : -1) << i;
        }
    }
}

TEST(FormEditor, LeavingAFieldStoresItAndEnterOnNoteCompletes) {
    Book book;
    // Bob goes in at place 2, behind Al. Up returns to the title and three Downs reach the spouse,
    // where two backspaces at place 0 do nothing before X. Four Ups pass family name, first name
    // and title and wrap to the note, where Enter completes the form. Fields passed through
    // without typing keep their text.
    const auto outcome =
        runForm(book, testing_support::person("Brown", "Al"),
                "Mr\r" + keyRight * 2 + "Bob" + keyUp + keyDown * 3 + "\b\bX" + keyUp * 4 + "Z\r");
    ASSERT_EQ(outcome, FormOutcome::FormCompleted);
    const auto& buffer = book.program.records().buffer;
    EXPECT_EQ(buffer.field(Field::title), padded("Mr", 0));
    EXPECT_EQ(buffer.field(Field::first_name), padded("AlBob", 1));
    EXPECT_EQ(buffer.field(Field::family_name), padded("Brown", 2));
    EXPECT_EQ(buffer.field(Field::spouse), padded("X", 3));
    EXPECT_EQ(buffer.field(Field::note), padded("Z", 17));
}

TEST(FormEditor, F10EndsWithoutStoringTheFieldBeingEdited) {
    Book book;
    const auto outcome =
        runForm(book, testing_support::person("Brown", "Al"), "Dr\rSam" + keyF10 + "never");
    ASSERT_EQ(outcome, FormOutcome::EndRequested);
    EXPECT_EQ(book.program.records().buffer.field(Field::title), padded("Dr", 0));
    EXPECT_EQ(book.program.records().buffer.field(Field::first_name), padded("Al", 1));
    // F10 returns at once, so the five characters of `never` stay queued for whatever reads the
    // keyboard next.
    EXPECT_EQ(book.machine.keyboard.pending(), 5u);
}

TEST(FormEditor, WhichKeysRedrawTheField) {
    enum class Writes { field, nothing, modeLabel };
    // A key that changes no text can still redraw: Tab writes the field again, while Home and F2
    // write nothing. Ins touches the mode label alone, and F10 ends the form without a write.
    const std::pair<Key, Writes> cases[] = {
        {Key::character('a'), Writes::field},        {Key::character('\b'), Writes::field},
        {Key::character('\t'), Writes::field},       {Key::character(200), Writes::field},
        {Key::extended(scan::Left), Writes::field},  {Key::extended(scan::Right), Writes::field},
        {Key::extended(scan::Del), Writes::field},   {Key::extended(scan::Ins), Writes::modeLabel},
        {Key::extended(scan::F10), Writes::nothing}, {Key::extended(scan::Home), Writes::nothing},
        {Key::extended(scan::F2), Writes::nothing},
    };
    for (const auto& [key, expected] : cases) {
        SCOPED_TRACE(testing::Message() << "key " << int(key.ch) << "/" << int(key.scan));
        Book book;
        auto& puts = book.machine.console.puts;
        FormEditor form(book.program);
        form.draw();
        // What the form writes before it waits for the key is not the key's doing.
        book.machine.keyboard.pause([&] { puts.clear(); });
        // Queued behind the pause, so the recorded writes are cleared before this key is handled
        // and those left belong to it.
        book.machine.keyboard.press(key);
        try {
            // F10 returns from here; after the other keys the form waits for more and ScriptEnded
            // is thrown.
            form.edit();
        } catch (const ScriptEnded&) {
        }
        std::vector<std::pair<int, int>> writes; // outside the header line the clock redraws
        for (const auto& put : puts)
            if (put.row != 1) writes.emplace_back(put.row, put.col);
        switch (expected) {
        case Writes::nothing:
            EXPECT_TRUE(writes.empty());
            break;
        case Writes::modeLabel:
            EXPECT_EQ(writes, (std::vector<std::pair<int, int>>{{24, 70}}));
            break;
        case Writes::field:
            // ASSERT leaves the test when nothing was written, so front is not called on an empty
            // list.
            ASSERT_FALSE(writes.empty());
            // Row 6, column 3 is the first place of the title, and row 7 holds its caret marker.
            EXPECT_EQ(writes.front(), (std::pair{6, 3}));
            for (auto [row, col] : writes)
                EXPECT_TRUE(row == 6 || row == 7) << row << "," << col;
            break;
        }
    }
}

} // namespace
