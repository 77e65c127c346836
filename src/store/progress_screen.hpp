#pragma once

#include <string_view>

namespace shell {
class ScreenKit;
}

namespace store {

// What an alphabetizing run shows: a framed message, the name being filed on row 5 and the name
// it is being compared with on row 7.
class ProgressScreen {
public:
    // Draws the screen and shows it at once, so that even a short run is seen.
    explicit ProgressScreen(shell::ScreenKit& screen);

    void showFiling(std::string_view familyName) { showName(kFilingRow, familyName); }
    void showComparing(std::string_view familyName) { showName(kComparingRow, familyName); }

    static constexpr std::string_view kMessage =
        " Your names are being alphabetized... please wait. ";
    static constexpr int kFilingRow = 5;
    static constexpr int kComparingRow = 7;
    static constexpr int kNameColumn = 30;

private:
    void showName(int row, std::string_view familyName);

    shell::ScreenKit& screen_;
};

} // namespace store
