/*
 * Shows one record as a form and runs its keyboard loop. draw fills the working texts that typing
 * changes, so it comes before edit; leaveField stores the current text in the record, and F10
 * skips that step. One field is current at a time, and redrawField remembers where it put the
 * field's two marks so that they can be wiped later.
 */
#include "editor/form_editor.hpp"

#include "editor/field_layout.hpp"
#include "kit/program.hpp"

#include <algorithm>

namespace editor {

using platform::Key;
using store::ColourSlot;
namespace scan = platform::scan;

namespace {

constexpr char kFieldPointer = 16;
constexpr std::string_view kCaretMarker = "^";
constexpr std::string_view kRemovedMarker = " ";

} // namespace

void drawFormScreen(kit::Program& program, std::string_view statusText) {
    auto& screen = program.screen;
    screen.clearToBlack();
    screen.drawHeader();
    screen.setStatusText(statusText);
    screen.showStatusLine();
    showTypingMode(program);
}

void showTypingMode(kit::Program& program) {
    program.screen.selectColours(ColourSlot::highlight);
    program.screen.print(24, 70, kit::typingModeLabel(program.typingMode));
}

void FormEditor::draw() {
    auto& screen = program_.screen;
    program_.records().copyToWorking();
    for (int i = 0; i < store::kFieldCount; ++i) {
        const auto& place = FieldLayout[i];
        screen.selectColours(ColourSlot::instruction);
        screen.print(place.row, place.column, program_.records().working[i]);
        screen.selectColours(ColourSlot::frame);
        // The caption stands two rows above its field; the row below the field is left for the
        // caret mark.
        screen.print(place.row - 2, place.column, place.caption);
    }
}

FormOutcome FormEditor::edit() {
    constexpr int last = store::kFieldCount - 1;
    enterField(0);
    for (;;) {
        Key key;
        try {
            key = program_.screen.nextKey();
        } catch (const platform::CloseRequested&) {
            // A closed window ends the form as F10 does, so that the flow saves what it holds.
            return FormOutcome::EndRequested;
        }
        const int width = FieldLayout[current_].width;
        if (key.isExtended()) {
            switch (key.scan) {
            case scan::F10:
                return FormOutcome::EndRequested;
            case scan::Up:
                // Leaving comes first: it needs the current field and the marker positions, which
                // enterField overwrites. Up and Down go round at the ends of the form, while Enter
                // on the last field completes it.
                leaveField();
                enterField(current_ == 0 ? last : current_ - 1);
                break;
            case scan::Down:
                leaveField();
                enterField(current_ == last ? 0 : current_ + 1);
                break;
            case scan::Right:
                // The caret stays between 0 and width - 1, so it always points at a character of
                // the field.
                caret_ = std::min(caret_ + 1, width - 1);
                redrawField();
                break;
            case scan::Left:
                caret_ = std::max(caret_ - 1, 0);
                redrawField();
                break;
            case scan::Ins:
                // The mode is kept in the program, not in this editor, so the next form starts
                // with it.
                program_.typingMode = kit::otherTypingMode(program_.typingMode);
                showTypingMode(program_);
                break;
            case scan::Del:
                removeCharacterAt(caret_);
                redrawField();
                break;
            case scan::CtrlEnd:
                clearFromCaret();
                redrawField();
                break;
            default:
                break;
            }
            continue;
        }
        if (key.ch == platform::keys::Enter) {
            // Stores the field before the test below, so that the last one is in the record when
            // the form is completed.
            leaveField();
            if (current_ == last) return FormOutcome::FormCompleted;
            enterField(current_ + 1);
            continue;
        }
        if (key.isText()) {
            typeCharacter(static_cast<char>(key.ch));
        } else if (key.ch == platform::keys::Backspace && caret_ > 0) {
            // The character before the caret goes first, then the caret follows: from 3, the one
            // at 2 is removed and the caret ends at 2.
            removeCharacterAt(caret_ - 1);
            --caret_;
        } else if (key.ch == platform::keys::CtrlK) {
            clearFromCaret();
        }
        // Every other character is ignored, but the field is still drawn again.
        redrawField();
    }
}

void FormEditor::enterField(int field) {
    current_ = field;
    caret_ = 0;
    lastCaret_ = 0;
    // The old marks are set to where the new ones will go, so the first redraw wipes nothing
    // outside this field.
    lastMarkerRow_ = FieldLayout[field].row;
    lastMarkerColumn_ = FieldLayout[field].column;
    redrawField();
}

void FormEditor::leaveField() {
    auto& screen = program_.screen;
    const auto& place = FieldLayout[current_];
    // Storing happens here and not at each key, so the record holds a field as it was when last
    // left.
    program_.records().setField(current_, program_.records().working[current_]);
    screen.selectColours(ColourSlot::instruction);
    screen.print(place.row, place.column, program_.records().working[current_]);
    screen.selectColours(ColourSlot::highlight);
    screen.print(lastMarkerRow_, lastMarkerColumn_ - 2, kRemovedMarker);
    screen.print(lastMarkerRow_ + 1, lastMarkerColumn_ + lastCaret_, kRemovedMarker);
}

void FormEditor::redrawField() {
    auto& screen = program_.screen;
    const auto& place = FieldLayout[current_];
    screen.selectColours(ColourSlot::regular);
    screen.print(place.row, place.column, program_.records().working[current_]);
    screen.selectColours(ColourSlot::highlight);
    // The old marks are wiped before the new ones are drawn. When the caret has not moved both are
    // the same cell, and the other order would erase the mark.
    screen.print(lastMarkerRow_, lastMarkerColumn_ - 2, kRemovedMarker);
    // The pointer is a single character without a terminator, so its length is given.
    screen.print(place.row, place.column - 2, std::string_view(&kFieldPointer, 1));
    lastMarkerRow_ = place.row;
    lastMarkerColumn_ = place.column;
    screen.print(lastMarkerRow_ + 1, lastMarkerColumn_ + lastCaret_, kRemovedMarker);
    screen.print(place.row + 1, place.column + caret_, kCaretMarker);
    lastCaret_ = caret_;
}

void FormEditor::typeCharacter(char c) {
    std::string& text = program_.records().working[current_];
    const int width = FieldLayout[current_].width;
    // Insert pushes the last character out; Type over replaces the one at the caret.
    const std::size_t keep = program_.typingMode == kit::TypingMode::insert ? caret_ : caret_ + 1;
    // With "Ottawa" in a field 6 wide and the caret at 1, typing x gives "Oxttawa" in insert mode,
    // cut below to "Oxttaw", and "Oxtawa" in type over. The min keeps substr from starting past
    // the end.
    text = text.substr(0, caret_) + c + text.substr(std::min(keep, text.size()));
    text.resize(width);
    // At the last place the caret stays, so further typing replaces the last character.
    caret_ = std::min(caret_ + 1, width - 1);
}

// A text to replace, such as the owner's entry's "use F2", goes in one key.
void FormEditor::clearFromCaret() {
    std::string& text = program_.records().working[current_];
    // As many blanks go in as characters come out, so the text keeps its full width and the redraw
    // covers what stood there.
    text.replace(caret_, text.size() - caret_, text.size() - caret_, ' ');
}

void FormEditor::removeCharacterAt(int place) {
    std::string& text = program_.records().working[current_];
    // The rest moves one place left and a blank fills the end: "Ottawa" without its first
    // character becomes "ttawa ". The constant width lets the caret stand anywhere in the field.
    text.erase(place, 1);
    text += ' ';
}

} // namespace editor
