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

void ProgressScreen::filing(std::string_view familyName) {
    filingName_ = familyName;
    if (++reports_ % kReportsPerLook == 0) look();
}

// Each name counts as a report of its own, and the looks at the clock fall on the same names as
// they would if each were reported alone: only those names are read.
void ProgressScreen::compared(const store::ScannedNames& names) {
    const int count = names.size();
    for (int i = kReportsPerLook - 1 - reports_ % kReportsPerLook; i < count;
         i += kReportsPerLook) {
        comparedName_ = names[i];
        look();
    }
    if (count > 0) comparedName_ = names[count - 1];
    reports_ += count;
}

void ProgressScreen::look() {
    if (!screen_.console().flushDue()) return;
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
