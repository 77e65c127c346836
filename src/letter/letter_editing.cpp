#include "letter/letter_editing.hpp"

#include "store/address_record.hpp"

#include <algorithm>

namespace letter {

using kit::TypingMode;
using platform::Key;
using store::trimTrailingBlanks;
namespace scan = platform::scan;

namespace {

// Enter, Up and Down go round: after line 20 comes line 1.
int nextLine(int line) {
    return line == kLetterLines ? 1 : line + 1;
}
int previousLine(int line) {
    return line == 1 ? kLetterLines : line - 1;
}
// The word wrap and the column rule go on below, but never below line 20.
int lineBelow(int line) {
    return std::min(line + 1, kLetterLines);
}

} // namespace

KeyEffect LetterEditing::press(Key key, TypingMode& mode) {
    if (!key.isExtended()) {
        if (key.ch == platform::keys::Enter) {
            cursor_ = {nextLine(cursor_.line), 0};
            return {};
        }
        if (key.isText()) return {Command::edit, typeCharacter(static_cast<char>(key.ch), mode)};
        if (key.ch == platform::keys::Backspace) return {Command::edit, backspace()};
        if (key.ch == platform::keys::CtrlK) {
            // The rest of the line from the cursor; Ctrl+End empties all of it.
            if (cursor_.column < currentLength()) current().erase(cursor_.column);
            return {};
        }
        return {}; // other characters change nothing, but the cursor line is shown again
    }
    switch (key.scan) {
    case scan::F1:
        return {Command::print, Redraw::cursorOnly};
    case scan::F3:
        return {Command::retrieve, Redraw::cursorOnly};
    case scan::F4:
        return {Command::save, Redraw::cursorOnly};
    case scan::F10:
        return {Command::leave, Redraw::cursorOnly};
    case scan::F5:
        insertLine();
        return {Command::edit, Redraw::allLines};
    case scan::F6:
        removeLine();
        return {Command::edit, Redraw::allLines};
    case scan::Home:
        cursor_.column = 0;
        return {};
    case scan::Up:
        cursor_.line = previousLine(cursor_.line);
        limitColumn();
        return {};
    case scan::Down:
        cursor_.line = nextLine(cursor_.line);
        limitColumn();
        return {};
    case scan::PgUp:
        cursor_.line = 1;
        return {};
    case scan::PgDn:
        cursor_.line = kLetterLines;
        return {};
    case scan::Left:
        --cursor_.column;
        columnRule();
        return {};
    case scan::Right:
        ++cursor_.column;
        limitColumn();
        return {};
    case scan::End:
        cursor_.column = std::min(currentLength(), kLastLineColumn);
        return {};
    case scan::Ins:
        mode = kit::otherTypingMode(mode);
        return {Command::edit, Redraw::typingMode};
    case scan::Del:
        if (cursor_.column < currentLength()) current().erase(cursor_.column, 1);
        return {};
    case scan::CtrlEnd:
        current().clear();
        return {};
    default:
        return {Command::edit, Redraw::cursorOnly};
    }
}

void LetterEditing::stripLines() {
    for (int n = 1; n <= kLetterLines; ++n)
        text_.line(n) = trimTrailingBlanks(text_.line(n));
}

Redraw LetterEditing::typeCharacter(char c, TypingMode mode) {
    std::string& line = current();
    const auto at = static_cast<std::size_t>(cursor_.column);
    std::size_t placed = at;
    // At or beyond the end the character joins the text directly, without blanks up to the cursor;
    // placed tells where it really went.
    if (at >= line.size()) {
        line += c;
        placed = line.size() - 1;
    } else {
        // Typing X at column 1 of "abc" gives "aXbc" when inserting and "aXc" when typing over.
        const std::size_t rest = mode == TypingMode::insert ? at : at + 1;
        line = line.substr(0, at) + c + line.substr(std::min(rest, line.size()));
    }
    if (line.size() <= kLineWidth) {
        // With the cursor at column 15 of a 5-character line, the step gives 16 and limitColumn
        // brings it back to 6, just after the new character.
        ++cursor_.column;
        limitColumn();
        return Redraw::cursorLine;
    }
    const bool atEnd = placed == line.size() - 1;
    if (line.back() == ' ') {
        // The blank that overfills a line only ends it.
        line = trimTrailingBlanks(line);
        cursor_ = {lineBelow(cursor_.line), 0};
        return Redraw::cursorLine;
    }
    const int typedOn = cursor_.line;
    const std::optional<Break> broken = wrapDown(typedOn);
    if (atEnd && broken) {
        // Just after the word that went down with the typed character.
        cursor_ = {lineBelow(typedOn), static_cast<int>(broken->length - broken->blank)};
    } else if (atEnd) {
        // A word longer than the line cannot be broken: typing goes on below, as after a blank.
        cursor_ = {lineBelow(typedOn), 0};
    } else {
        // The cursor stays on its line when the change was made further left. If its own word went
        // down, limitColumn puts it at the end of what remains.
        ++cursor_.column;
    }
    limitColumn();
    return Redraw::allLines;
}

std::optional<LetterEditing::Break> LetterEditing::wrapDown(int from) {
    std::optional<Break> fromBreak;
    for (int k = from; k <= kLetterLines; ++k) {
        std::string& line = text_.line(k);
        // A word pushed into an empty line leaves a blank behind it. That blank must not count
        // towards the width, nor be taken for the last gap between words.
        if (k > from) line = trimTrailingBlanks(line);
        if (line.size() <= kLineWidth) continue;
        const std::size_t blank = line.rfind(' ');
        if (blank == std::string::npos) continue;
        // Each line is looked at once: one that stays too long after giving its last word away
        // stays so until the next keystroke.
        std::string& below = text_.line(k + 1);
        below = line.substr(blank + 1) + " " + below;
        // The length is noted before the next statement shortens the line; typeCharacter needs it
        // to find the size of the moved word.
        if (k == from) fromBreak = Break{line.size(), blank + 1};
        line = trimTrailingBlanks(line.substr(0, blank + 1));
    }
    text_.line(kOverflowLine) = trimTrailingBlanks(text_.line(kOverflowLine));
    stripLines();
    return fromBreak;
}

Redraw LetterEditing::backspace() {
    if (cursor_.column > currentLength()) {
        // Nothing stands before a cursor beyond the end: it goes to the end first.
        cursor_.column = currentLength();
        return Redraw::cursorLine;
    }
    if (cursor_.column == 0) return pullBack();
    current().erase(cursor_.column - 1, 1);
    --cursor_.column;
    columnRule();
    return Redraw::cursorLine;
}

Redraw LetterEditing::pullBack() {
    if (cursor_.line == 1) return Redraw::cursorLine;
    std::string& line = current();
    std::string& above = text_.line(cursor_.line - 1);
    // Without a blank the whole line is the word. A leading blank makes the word empty: the line
    // loses that blank, and stripLines removes the one added above.
    const std::size_t blank = line.find(' ');
    const std::string word = line.substr(0, blank);
    // The 1 is the blank between the texts: 64 characters above take a word of 5, but not one of
    // 6. The cursor stays at column 0, so another Backspace tries the next word.
    if (above.size() + 1 + word.size() > kLineWidth) return Redraw::cursorLine;
    above += " " + word;
    line = blank == std::string::npos ? "" : line.substr(blank + 1);
    stripLines();
    return Redraw::allLines;
}

void LetterEditing::insertLine() {
    for (int k = kOverflowLine; k > cursor_.line; --k)
        text_.line(k) = std::move(text_.line(k - 1));
    current().clear();
    stripLines();
}

void LetterEditing::removeLine() {
    for (int k = cursor_.line; k < kOverflowLine; ++k)
        text_.line(k) = std::move(text_.line(k + 1));
    text_.line(kOverflowLine).clear();
    stripLines();
}

void LetterEditing::columnRule() {
    if (cursor_.column < 0) {
        cursor_.column = 0;
    } else if (cursor_.column > kLastLineColumn) {
        // On line 20 the cursor stays on it.
        cursor_ = {lineBelow(cursor_.line), 0};
    }
}

void LetterEditing::limitColumn() {
    cursor_.column = std::clamp(cursor_.column, 0, std::min(currentLength(), kLastCursorColumn));
}

} // namespace letter
