#pragma once

#include "platform/platform.hpp"
#include "store/colour_scheme.hpp"

#include <span>
#include <string>
#include <string_view>

namespace store {
struct UserData;
}

namespace kit {

using store::ColourSlot;

// One fixed text of a screen: screens of fixed texts are tables of these.
struct ScreenText {
    int row;
    int column;
    ColourSlot slot;
    std::string_view text;
};

// Typing mode of the form editor and the letter editor, shared by both for the whole run.
enum class TypingMode { insert, typeOver };
constexpr TypingMode kInitialTypingMode = TypingMode::insert;
constexpr std::string_view typingModeLabel(TypingMode m) {
    return m == TypingMode::insert ? "Insert   " : "Type over";
}
constexpr TypingMode otherTypingMode(TypingMode m) {
    return m == TypingMode::insert ? TypingMode::typeOver : TypingMode::insert;
}

// The start column that centres a text of this length on column 40; a half goes to the even
// neighbour.
int centreColumn(int length);

// Screen routines every screen shares. Everything is printed in the current colours, which are
// one of the four slots of the user's colour scheme or black for clearing.
class ScreenKit {
public:
    ScreenKit(platform::Platform& platform, const store::UserData& user);

    // A slot whose numbers the display cannot show is a RunFailure.
    void selectColours(ColourSlot slot);
    void selectFixed(int fg, int bg);
    void print(int row, int col, std::string_view cp437);
    // Each text at its place in the colours of its slot.
    void printTexts(std::span<const ScreenText> texts);

    void clearToBlack();
    // Clears all 25 rows in the colours of `slot`, which stay selected.
    void clearInColours(ColourSlot slot);
    void drawHeader();
    void drawDateAndClock();
    void drawClock();
    void drawBox(int top, int left, int right, int bottom);

    void setStatusText(std::string_view text) { statusText_ = text; }
    void showStatusLine();

    // Returns when a key is waiting, without reading it; the clock runs meanwhile. Throws
    // CloseRequested once the program is asked to end.
    void waitForKey();
    platform::Key readKey();
    // waitForKey, then readKey.
    platform::Key nextKey();

    platform::Console& console() { return platform_.console; }
    platform::Platform& platform() { return platform_; }
    // The colours selected now, to select them again after drawing in others.
    platform::Attr colours() const { return current_; }

private:
    platform::Platform& platform_;
    const store::UserData& user_;
    platform::Attr current_{0, 0};
    std::string statusText_;
};

} // namespace kit
