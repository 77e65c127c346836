#pragma once

#include <string>
#include <string_view>

namespace platform {

// The control sequences that draw the screen, as the terminal's terminfo entry spells them
// (parameterised ones still with their % codes, padding removed); empty where it has none.
struct TerminalCodes {
    std::string cup, home, hpa, vpa, cuf, cuf1, cub, cub1, cr, cud1; // moving the cursor
    std::string clear, el, ech;                                      // erasing
    std::string sgr0, sgr, bold, blink, rev, setaf, setab, smacs, rmacs;
    std::string rep;        // the character before it, repeated
    std::string smam, rmam; // automatic margins on and off
    // Whether erasing fills cells with the current background colour (or the terminal has no
    // colours, so that it makes no difference): only then may a run of blanks be erased.
    bool eraseInBackground = false;
    bool autoMargin = false;      // am: writing the last column moves the cursor on
    bool marginGlitch = false;    // xenl: not before the next character, so the last cell is safe
    bool moveInAttributes = true; // msgr: moving does not need the attributes off
};

// The codes of the terminal whose description is in force (setupterm), of type `term`. Erasing
// keeps the background where terminfo says so (bce) and in tmux, whose entries lack bce although
// it does.
TerminalCodes terminalCodes(std::string_view term);

// The string capability `name` of the terminal description in force, its padding removed;
// empty where it has none.
std::string capability(const char* name);

// Fills the numbers into a parameterised code.
std::string expand(const std::string& code, int p1, int p2 = 0);
// The terminal's sgr with these attributes on and all others off.
std::string expandAttributes(const std::string& sgr, bool reverse, bool blink, bool bold,
                             bool lineDrawing);

} // namespace platform
