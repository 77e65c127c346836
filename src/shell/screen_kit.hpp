#pragma once

#include "platform/platform.hpp"
#include "shell/colour_scheme.hpp"

#include <string>
#include <string_view>

namespace store {
struct UserData;
}

namespace shell {

// The start column that centres a text of this length on column 40; a half goes to the even
// neighbour.
int centreColumn(int length);

// A number as the screen shows it: a leading blank or minus sign, no trailing blank.
std::string screenNumber(int n);

// Screen routines every screen shares. Everything is printed in the current colours, which are
// one of the four slots of the user's colour scheme or black for clearing.
class ScreenKit {
public:
    ScreenKit(platform::Platform& platform, const store::UserData& user);

    // A slot whose numbers the display cannot show is a RunFailure.
    void selectColours(ColourSlot slot);
    void selectFixed(int fg, int bg);
    void print(int row, int col, std::string_view cp437);

    void clearToBlack();
    void drawHeader();
    void drawDateAndClock();
    void drawClock();
    void drawBox(int top, int left, int right, int bottom);

    void setStatusText(std::string_view text) { statusText_ = text; }
    void showStatusLine();

    // Returns when a key is waiting, without reading it; the clock runs meanwhile.
    void waitForKey();
    platform::Key readKey();
    // waitForKey, then readKey.
    platform::Key nextKey();

    platform::Console& console() { return platform_.console; }

private:
    platform::Platform& platform_;
    const store::UserData& user_;
    platform::Attr current_{0, 0};
    std::string statusText_;
};

} // namespace shell
