#pragma once

namespace shell {
struct Program;
}

namespace letter {

// The LetterEditor, opened with W in the other-functions menu: the 20-line letter on the screen,
// with printing (F1), retrieving (F3) and saving (F4). Returns on F10, in the editor or at the
// printer prompt of F1.
//
// A failure, or the window closing, ends the program; a letter that is in no file is then kept in
// an unsaved letter file first (keepUnsavedLetter).
void runLetterEditor(shell::Program& program);

} // namespace letter
