/*
 * Runs the letter editor's key loop: LetterEditing applies each key to the letter and the cursor,
 * and the effect it returns decides what is repainted or whether to print, retrieve, save or
 * leave. The letter and the typing mode live in the Program and outlast a visit, while the cursor
 * starts anew. Lines are drawn first and the cursor last, because the cursor is made from the
 * character the screen already shows at its place.
 */
#include "letter/letter_editor.hpp"

#include "kit/line_entry.hpp"
#include "kit/program.hpp"
#include "letter/letter_editing.hpp"
#include "letter/letter_file.hpp"
#include "letter/letter_print.hpp"

#include <algorithm>
#include <string>

namespace letter {

using kit::Program;
using store::ColourSlot;
using store::Field;

namespace {

constexpr std::string_view kStatusText =
    " F1/PRINT F3/RETRIEVE F4/SAVE  LINE: F5/insert F6/remove F10/QUIT ";
constexpr std::string_view kRetrievePrompt =
    " Enter a file to retrieve, maximum 8 characters, .LTR is added. ";
constexpr std::string_view kSavePrompt =
    " Enter a filename to save, maximum 8 characters, .LTR is added. ";
constexpr std::string_view kGreeting = "Dear ";
constexpr std::string_view kClosing = "Yours truly;";

constexpr int kLeftColumn = 5; // where the lines stand, rows 3 to 22
constexpr int kLastShownColumn = kLeftColumn + kLineWidth - 1;

int rowOf(int line) {
    return line + 2;
}

class LetterEditor {
public:
    explicit LetterEditor(Program& program)
        : program_(program), screen_(program.screen), editing_(program.letter, cursor_) {}

    void run();

private:
    void open();
    void fullRedraw();
    void lineRedraw();
    void showStatus();
    void showTypingMode();
    void showLine(int line, ColourSlot slot);
    void showCursorLine();
    void showCursor();
    std::string askFileName(std::string_view prompt);
    void retrieve();
    void save();

    Program& program_;
    kit::ScreenKit& screen_;
    Cursor cursor_;
    // Holds references to the letter and to cursor_, so resetting cursor_ in fullRedraw moves the
    // editing too.
    LetterEditing editing_;
    int cursorRow_ = 0, cursorColumn_ = 0; // where the cursor was shown last
};

void LetterEditor::run() {
    open();
    for (;;) {
        // Taken before the key acts: press may move the cursor, and the line it left must then go
        // back to the instruction colours.
        const int lineBefore = cursor_.line;
        const KeyEffect effect = editing_.press(screen_.nextKey(), program_.typingMode);
        switch (effect.command) {
        case Command::leave:
            screen_.clearToBlack();
            return;
        case Command::print:
            if (!runLetterPrint(program_)) return;
            dropKeptLetter(program_.letter);
            fullRedraw();
            continue;
        case Command::retrieve:
            retrieve();
            fullRedraw();
            continue;
        case Command::save:
            save();
            continue;
        case Command::edit:
            break;
        }
        switch (effect.redraw) {
        case Redraw::allLines:
            lineRedraw();
            showCursorLine();
            break;
        case Redraw::cursorLine:
            if (cursor_.line != lineBefore) showLine(lineBefore, ColourSlot::instruction);
            showCursorLine();
            break;
        case Redraw::typingMode:
            showTypingMode();
            showCursor();
            break;
        case Redraw::cursorOnly:
            showCursor();
            break;
        }
    }
}

void LetterEditor::open() {
    LetterText& letter = program_.letter;
    // The form editor leaves its fields untrimmed in the working record.
    letter.line(1) = std::string(kGreeting) +
                     store::trimTrailingBlanks(program_.records().working[Field::first_name]) + ";";
    letter.line(kLetterLines) = kClosing;
    // With nothing between the greeting and the closing there is nothing to lose.
    if (std::all_of(
            letter.lines.begin() + 1, letter.lines.begin() + kLetterLines - 1,
            [](const std::string& line) { return store::trimTrailingBlanks(line).empty(); }))
        letter.filed = formatLetterFile(letter);
    fullRedraw();
}

void LetterEditor::fullRedraw() {
    screen_.clearToBlack();
    screen_.drawHeader();
    auto& records = program_.records();
    records.readWorking(records.currentRecordNumber());
    const store::WorkingRecord& name = records.working;
    screen_.selectColours(ColourSlot::highlight);
    // Names the record read last; the letter is printed for the names chosen with F1.
    screen_.print(2, 3,
                  " To: " + name[Field::title] + " " + name[Field::first_name] + " " +
                      name[Field::family_name] + " ");
    showStatus();
    lineRedraw();
    cursor_ = {};
    // Row 0 means no cursor is shown: the screen was just cleared, so showCursor has no old place
    // to blank.
    cursorRow_ = 0;
    showCursorLine();
}

// Trims the letter itself, not just its picture, and paints the cursor line like the others, so
// callers follow it with showCursorLine.
void LetterEditor::lineRedraw() {
    editing_.stripLines();
    for (int line = 1; line <= kLetterLines; ++line)
        showLine(line, ColourSlot::instruction);
}

// The status text stands on row 24 here, with the typing mode at its end.
void LetterEditor::showStatus() {
    screen_.selectColours(ColourSlot::instruction);
    screen_.print(24, kLeftColumn, kStatusText);
    // The status text is 66 characters from column 5, so its last blank lands on column 70, where
    // the mode label begins; the label has to come second.
    showTypingMode();
}

void LetterEditor::showTypingMode() {
    screen_.selectColours(ColourSlot::highlight);
    screen_.print(24, 70, kit::typingModeLabel(program_.typingMode));
}

void LetterEditor::showLine(int line, ColourSlot slot) {
    // Cuts a copy, so a word too long to wrap stays whole in the letter. The padding wipes older
    // text: a 3-character line gets 67 blanks.
    std::string shown = program_.letter.line(line).substr(0, kLineWidth);
    shown.resize(kLineWidth, ' ');
    screen_.selectColours(slot);
    screen_.print(rowOf(line), kLeftColumn, shown);
}

void LetterEditor::showCursorLine() {
    showLine(cursor_.line, ColourSlot::regular);
    showCursor();
}

// The cursor is the character under it, shown again in the highlight colours.
void LetterEditor::showCursor() {
    const int row = rowOf(cursor_.line), column = kLeftColumn + cursor_.column;
    // Right of the lines no line redraw covers the place the cursor left: it is cleared.
    if (cursorRow_ != 0 && cursorColumn_ > kLastShownColumn &&
        (cursorRow_ != row || cursorColumn_ != column)) {
        // After 70 typed characters the cursor stands at screen column 75, one past the last shown
        // column 74; Left takes it to 74, and column 75 is blanked here.
        screen_.selectFixed(0, 0);
        screen_.print(cursorRow_, cursorColumn_, " ");
    }
    const char under = static_cast<char>(screen_.console().charAt(row, column));
    screen_.selectColours(ColourSlot::highlight);
    screen_.print(row, column, std::string(1, under));
    cursorRow_ = row;
    cursorColumn_ = column;
}

std::string LetterEditor::askFileName(std::string_view prompt) {
    screen_.selectColours(ColourSlot::regular);
    screen_.print(10, 9, prompt);
    for (int row = 11; row <= 13; ++row)
        screen_.print(row, 9, std::string(64, ' '));
    kit::LineEntry entry{.prompt = "", .width = 8, .column = 35, .row = 12, .asciiOnly = true};
    return entry.run(screen_);
}

void LetterEditor::retrieve() {
    const std::string name = askFileName(kRetrievePrompt);
    if (name.empty()) return;
    retrieveLetterFile(program_.dir(), name, program_.letter);
    // A missing or short file throws before this point, so a failed retrieval leaves the unsaved
    // letter file in place.
    dropKeptLetter(program_.letter);
}

void LetterEditor::save() {
    // Room is checked before a name is asked for; with too little, no prompt appears and the
    // cursor just goes to the start of its line.
    if (program_.platform.disk.freeBytes() >= kMinimumFreeBytes) {
        const std::string name = askFileName(kSavePrompt);
        if (!name.empty()) {
            saveLetterFile(program_.dir(), name, program_.letter);
            dropKeptLetter(program_.letter);
        }
        lineRedraw();
        showStatus();
    }
    cursor_.column = 0;
    showCursorLine();
}

} // namespace

void runLetterEditor(Program& program) {
    LetterEditor(program).run();
}

} // namespace letter
