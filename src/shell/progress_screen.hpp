#pragma once

#include "store/filing_progress.hpp"

#include <string>
#include <string_view>

namespace shell {

class ScreenKit;

// What an alphabetizing run shows: a framed message, the name being filed on row 5 and the name
// it is being compared with on row 7.
class ProgressScreen final : public store::FilingProgress {
public:
    explicit ProgressScreen(ScreenKit& screen) : screen_(screen) {}

    // Draws the screen and shows it at once, so that even a short run is seen.
    void begin() override;
    void filing(std::string_view familyName) override { showName(kFilingRow, familyName); }
    void comparing(std::string_view familyName) override { showName(kComparingRow, familyName); }

    static constexpr std::string_view kMessage =
        " Your names are being alphabetized... please wait. ";
    static constexpr int kFilingRow = 5;
    static constexpr int kComparingRow = 7;
    static constexpr int kNameColumn = 30;

private:
    void showName(int row, std::string_view familyName);

    ScreenKit& screen_;
    std::string line_;
};

} // namespace shell
