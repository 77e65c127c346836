#pragma once

namespace kit {
struct Program;
}

namespace editor {

// Appends new names after the last record in use, one form each, until F10 or the book is full;
// then counts them, files them into the alphabetical order and saves the user data file.
// Returns true when names were filed. Returns with the record file closed.
bool addNames(kit::Program& program);

} // namespace editor
