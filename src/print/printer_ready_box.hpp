#pragma once

#include "kit/screen_kit.hpp"

#include <span>

namespace print {

// The screen before a print run that asks the user to ready the printer. `ownTexts` are the
// run's own lines (what any other key prints), written after the box's.
struct PrinterReadyBox {
    std::span<const kit::ScreenText> ownTexts;

    // Shows the screen and reads one key: false for F10, the way back without printing.
    bool ask(kit::ScreenKit& screen) const;
};

} // namespace print
