#pragma once

#include <string_view>

namespace kit {
struct Program;
}

namespace editor {

enum class FormOutcome {
    FormCompleted, // Enter on the last field, after it was stored
    EndRequested,  // F10; the field being edited is not stored
};

// The 18-field form over the record buffer. Each field is edited in a working copy of its full
// width, stored into the buffer when the field is left with Enter, Up or Down.
class FormEditor {
public:
    explicit FormEditor(kit::Program& program) : program_(program) {}

    // Every field with its caption, none of them current.
    void draw();
    // The key loop, from the first field with the caret on its first place.
    FormOutcome edit();

private:
    void enterField(int field);
    void leaveField();
    void redrawField();
    void typeCharacter(char c);
    void removeCharacterAt(int place);
    void clearFromCaret();

    kit::Program& program_;
    int current_ = 0;
    int caret_ = 0;
    int lastMarkerRow_ = 0;
    int lastMarkerColumn_ = 0;
    int lastCaret_ = 0;
};

// The screen every form stands on: header line, the flow's status text and the typing mode.
void drawFormScreen(kit::Program& program, std::string_view statusText);
// The program-wide typing mode, at row 24, column 70.
void showTypingMode(kit::Program& program);

} // namespace editor
