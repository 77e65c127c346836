#pragma once

#include "platform/screen_encoder.hpp"

#include <array>
#include <string_view>

namespace platform {

// How the terminal shows one code page 437 byte in the locale's character set.
struct Glyph {
    // A character of the locale's character set, one column wide; or, with lineDrawing, the key
    // of a character of the terminal's line-drawing set (as in terminfo's acsc: 'q' is a
    // horizontal line), drawn as the terminal has it or with an ASCII stand-in.
    wchar_t ch = L'?';
    bool lineDrawing = false;
};

using GlyphTable = std::array<Glyph, 256>;

// The glyphs for the current LC_CTYPE. A glyph the character set has is shown as itself (in a
// UTF-8 locale, every one); boxes, blocks, arrows and the signs the line-drawing set has go
// through it; a letter through its nearest ASCII letter; anything else is '?'.
GlyphTable glyphTable();

// How the terminal draws the key of its line-drawing set: with its own character there, as its
// description pairs them (`acsc`, terminfo's), or else with an ASCII stand-in ('-' for a
// horizontal line).
GlyphCode lineDrawingCode(char key, std::string_view acsc);

} // namespace platform
