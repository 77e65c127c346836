#pragma once

#include "platform/key.hpp"

namespace kit {
struct Program;
}

namespace shell {

// Draws the cover on a clear screen and returns the key the user pressed there.
platform::Key showCover(kit::Program& program);

// The goodbye screen with its memo entry; saves the user data file.
void sayGoodbye(kit::Program& program);

// Light grey on black, the screen cleared, every file closed.
void endProgram(kit::Program& program);

} // namespace shell
