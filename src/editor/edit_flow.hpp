#pragma once

namespace kit {
struct Program;
}

namespace editor {

// Changes names in place, one sorted position after another from `pointedPosition`, until F10.
// Each record is written back under its own number; the order and the user data file are left
// alone. Returns with the record file closed.
void editNames(kit::Program& program, int pointedPosition);

} // namespace editor
