#pragma once

#include "platform/key.hpp"

namespace shell {

struct Program;

// Draws the cover on a clear screen and returns the key the user pressed there.
platform::Key showCover(Program& program);

// The goodbye screen with its memo entry; saves the user data file.
void sayGoodbye(Program& program);

// Light grey on black, the screen cleared, every file closed.
void endProgram(Program& program);

} // namespace shell
