#pragma once

namespace kit {
struct Program;
}

namespace letter {

// The LetterEditor, opened with W in the other-functions menu: the 20-line letter on the screen,
// with printing (F1), retrieving (F3) and saving (F4). Returns on F10, in the editor or at the
// printer prompt of F1. The letter stays in the Program when it returns; a failure or the window
// closing leaves it there too, for the end of the run to keep (keepUnsavedLetter).
void runLetterEditor(kit::Program& program);

} // namespace letter
