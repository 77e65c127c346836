/*
 * Draws the printer-ready screen and waits for one key: F10 gives false, any other key true. The
 * caller's own texts complete the box.
 */
#include "print/printer_ready_box.hpp"

#include <array>

namespace print {

using kit::ScreenText;
using store::ColourSlot;

namespace {

constexpr std::array<ScreenText, 3> kBoxTexts = {{
    {7, 22, ColourSlot::instruction, " Ensure your printer is on and ONLINE "},
    {9, 22, ColourSlot::instruction, " and  paper is  positioned properly ! "},
    {12, 20, ColourSlot::instruction, " Press  F10  to return to the OTHER MENU "},
}};

} // namespace

bool PrinterReadyBox::ask(kit::ScreenKit& screen) const {
    screen.clearToBlack();
    screen.drawHeader();
    screen.drawBox(5, 15, 65, 18);
    screen.printTexts(kBoxTexts);
    // Drawn last, so that a caller's text can replace a common one at the same place.
    screen.printTexts(ownTexts);
    return !screen.nextKey().isExtended(platform::scan::F10);
}

} // namespace print
