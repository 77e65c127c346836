#pragma once

#include "kit/screen_kit.hpp"
#include "letter/letter_text.hpp"
#include "platform/key.hpp"

#include <cstddef>
#include <optional>

namespace letter {

// The cursor may stand up to screen column 80; the column rule and End keep it within the 70
// columns a line shows.
constexpr int kLastCursorColumn = 75;
constexpr int kLastLineColumn = kLineWidth - 1;

struct Cursor {
    int line = 1;   // 1 to 20
    int column = 0; // from 0; after some keys beyond the end of the line
};

// What the screen must show again after a key.
enum class Redraw {
    cursorLine, // the cursor line, and the line the cursor left
    allLines,   // every line (their trailing blanks are gone), then the cursor line
    typingMode, // the typing mode and the cursor
    cursorOnly, // the cursor
};

// What a key asks of the letter editor besides editing.
enum class Command { edit, print, retrieve, save, leave };

struct KeyEffect {
    Command command = Command::edit;
    Redraw redraw = Redraw::cursorLine;
};

// The editing rules of the letter editor on the letter and the cursor, apart from the screen:
// typing with its word wrap, the pull-back, line insertion and removal, the cursor keys.
class LetterEditing {
public:
    LetterEditing(LetterText& text, Cursor& cursor) : text_(text), cursor_(cursor) {}

    // Edits by the key and tells what to show. Ins swaps `mode`.
    KeyEffect press(platform::Key key, kit::TypingMode& mode);
    // Removes the trailing blanks of lines 1 to 20, as every redraw of all lines does.
    void stripLines();

private:
    Redraw typeCharacter(char c, kit::TypingMode mode);
    Redraw backspace();
    Redraw pullBack();
    void insertLine();
    void removeLine();
    // Breaks lines longer than 70 characters at their last blank, from `from` down to the
    // overflow line. For line `from`: its length before the break and the blank's place (from 1).
    struct Break {
        std::size_t length;
        std::size_t blank;
    };
    std::optional<Break> wrapDown(int from);
    void columnRule();
    void limitColumn();
    std::string& current() { return text_.line(cursor_.line); }
    int currentLength() const { return static_cast<int>(text_.line(cursor_.line).size()); }

    LetterText& text_;
    Cursor& cursor_;
};

} // namespace letter
