#pragma once

namespace kit {
struct Program;
}

namespace other {

// The OtherFunctionsMenu: eleven entries, each chosen by its letter, in either case; every entry
// returns here and the menu is drawn again. Returns on F10, leaving the menu on the screen.
void runOtherFunctionsMenu(kit::Program& program);

} // namespace other
