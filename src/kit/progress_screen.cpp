/*
 * Draws the frame of an alphabetizing run once, then keeps two names up to date at a limited pace.
 * report stores the newest name and seldom draws; showNames draws whatever is stored.
 */
#include "kit/progress_screen.hpp"

#include "kit/screen_kit.hpp"

#include <string>

namespace kit {

void ProgressScreen::begin() {
    screen_.clearToBlack();
    screen_.drawHeader();
    screen_.selectColours(ColourSlot::regular);
    // The panel covers columns 12 to 68, so the 51-character message has three blank columns on
    // either side.
    const std::string panel(57, ' ');
    for (int row = 10; row <= 16; ++row)
        screen_.print(row, 12, panel);
    screen_.selectColours(ColourSlot::frame);
    screen_.print(13, 15, kMessage);
    screen_.console().flush();
}

void ProgressScreen::report(std::string_view& name, std::string_view familyName) {
    name = familyName;
    // The count is tested first, so the terminal is asked only on reports 64, 128 and so on. A
    // skipped name is already stored.
    if (++reports_ % kReportsPerLook != 0 || !screen_.console().flushDue()) return;
    showNames();
    screen_.console().flush();
}

void ProgressScreen::showNames() {
    if (!filingName_.empty()) showName(kFilingRow, filingName_);
    if (!comparedName_.empty()) showName(kComparingRow, comparedName_);
}

void ProgressScreen::showName(int row, std::string_view familyName) {
    screen_.selectColours(ColourSlot::frame);
    line_.assign(" ").append(familyName).append(" ");
    screen_.print(row, kNameColumn, line_);
}

} // namespace kit
