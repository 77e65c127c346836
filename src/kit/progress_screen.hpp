#pragma once

#include "store/filing_progress.hpp"

#include <string>
#include <string_view>

namespace kit {

class ScreenKit;

// What an alphabetizing run shows: a framed message, the name being filed on row 5 and the name
// it is being compared with on row 7.
class ProgressScreen final : public store::FilingProgress {
public:
    explicit ProgressScreen(ScreenKit& screen) : screen_(screen) {}

    // Draws the screen and shows it at once, so that even a short run is seen.
    void begin() override;
    // A name is drawn only when the terminal would show it: a redo compares names a hundred
    // thousand times in a few milliseconds, and the screen is sent at most every few tens.
    void filing(std::string_view familyName) override;
    void compared(const store::ScannedNames& names) override;
    // The last names stay on the screen.
    void end() override { showNames(); }

    static constexpr std::string_view kMessage =
        " Your names are being alphabetized... please wait. ";
    static constexpr int kFilingRow = 5;
    static constexpr int kComparingRow = 7;
    static constexpr int kNameColumn = 30;

private:
    // Reports between two looks at the clock.
    static constexpr int kReportsPerLook = 64;

    // Sends the names if the terminal is due.
    void look();
    void showNames();
    void showName(int row, std::string_view familyName);

    ScreenKit& screen_;
    std::string_view filingName_, comparedName_; // views into the run's records
    int reports_ = 0;
    std::string line_;
};

} // namespace kit
