#pragma once

namespace kit {
struct Program;
}

namespace other {

// The ColourSettings screen: the digits 1 to 8 step the eight colour numbers, D brings back the
// defaults, S saves the user data file, Q returns. A change holds at once for the whole program,
// saved or not.
void runColourSettings(kit::Program& program);

} // namespace other
