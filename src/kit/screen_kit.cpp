/*
 * Turns rows, columns and colour slots into writes to the console, and waits for keys while the
 * clock runs. Text goes through print, which uses the colours selected last, so the drawing
 * routines select a slot first and leave it selected for whatever is printed next. They do not
 * flush; waitForKey flushes before it blocks and readKey before it reads.
 */
#include "kit/screen_kit.hpp"

#include "platform/run_failure.hpp"
#include "store/number_text.hpp"
#include "store/reference_tables.hpp"
#include "store/user_data.hpp"

#include <chrono>

namespace kit {

using platform::Attr;
using platform::RunFailure;

namespace {

// The key wait wakes just after the clock's minute has changed, not before.
constexpr std::chrono::milliseconds kPastTheMinute{20};

constexpr unsigned char kTopLeft = 218, kTopRight = 191, kBottomLeft = 192, kBottomRight = 217,
                        kHorizontal = 196, kVertical = 179;

} // namespace

int centreColumn(int length) {
    // A length of 5 has the half 2.5, which goes to 2 and gives column 38; a length of 7 goes from
    // 3.5 to 4 and gives column 36.
    return 40 - store::halfToEven(length);
}

ScreenKit::ScreenKit(platform::Platform& platform, const store::UserData& user)
    : platform_(platform), user_(user) {}

void ScreenKit::selectColours(ColourSlot slot) {
    const auto [fg, bg] = user_.colours.pair(slot);
    // The range is tested before selectFixed narrows the numbers to 8 bits, where 256 would turn
    // into 0 and pass for a valid colour.
    if (fg < 0 || fg > 31 || bg < 0 || bg > 15)
        throw RunFailure("colour numbers " + std::to_string(fg) + "," + std::to_string(bg) +
                         " cannot be shown (" + std::string(store::kUserDataFile) + " is damaged)");
    selectFixed(fg, bg);
}

void ScreenKit::selectFixed(int fg, int bg) {
    current_ = Attr{static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
}

void ScreenKit::print(int row, int col, std::string_view cp437) {
    platform_.console.put(row, col, cp437, current_);
}

void ScreenKit::printTexts(std::span<const ScreenText> texts) {
    for (const ScreenText& t : texts) {
        selectColours(t.slot);
        print(t.row, t.column, t.text);
    }
}

void ScreenKit::clearToBlack() {
    selectFixed(0, 0);
    platform_.console.clear(current_);
}

void ScreenKit::clearInColours(ColourSlot slot) {
    selectColours(slot);
    platform_.console.clear(current_);
}

void ScreenKit::drawHeader() {
    selectColours(ColourSlot::regular);
    const std::string count = store::withSignPlace(user_.recordCount) + " names in use. ";
    print(1, centreColumn(static_cast<int>(count.size())), count);
    drawDateAndClock();
}

void ScreenKit::drawDateAndClock() {
    const std::string date = platform_.clock.today(); // MM-DD-YYYY
    const std::string_view month = store::monthOfDate(date).name;
    selectColours(ColourSlot::regular);
    // Positions 3 and 8 of the date hold the day and the last two digits of the year, so 1995 is
    // shown as 95.
    print(1, 1,
          " " + std::string(month) + ", " + date.substr(3, 2) + "/" + date.substr(8, 2) + " ");
    drawClock();
}

void ScreenKit::drawClock() {
    const std::string time = platform_.clock.timeOfDay(); // HH:MM:SS
    std::string hour = time.substr(0, 2);
    // Hours up to 12 stay as the clock gives them, so midnight is 00; 22 becomes 10. At most two
    // characters are kept, so the text ends by column 79.
    if (const int h = std::stoi(hour); h > 12) {
        hour = store::withSignPlace(h - 12);
        if (hour.size() > 2) hour = hour.substr(hour.size() - 2);
    }
    selectColours(ColourSlot::regular);
    print(1, 73, " " + hour + ":" + time.substr(3, 2) + " ");
}

void ScreenKit::drawBox(int top, int left, int right, int bottom) {
    selectColours(ColourSlot::frame);
    // The corners take one column each: left 10 and right 20 leave 9 between them. right must be
    // greater than left, or the negative length would turn into a huge size.
    const std::string line(static_cast<std::size_t>(right - left - 1),
                           static_cast<char>(kHorizontal));
    print(top, left,
          std::string(1, static_cast<char>(kTopLeft)) + line + static_cast<char>(kTopRight));
    for (int row = top + 1; row < bottom; ++row) {
        print(row, left, std::string(1, static_cast<char>(kVertical)));
        print(row, right, std::string(1, static_cast<char>(kVertical)));
    }
    print(bottom, left,
          std::string(1, static_cast<char>(kBottomLeft)) + line + static_cast<char>(kBottomRight));
}

void ScreenKit::showStatusLine() {
    selectColours(ColourSlot::instruction);
    print(25, 1, statusText_);
}

void ScreenKit::waitForKey() {
    auto& keyboard = platform_.keyboard;
    for (;;) {
        // Asked before the keyboard, so keys already typed cannot hold up the end of the program.
        if (const int signal = keyboard.closeSignal()) throw platform::CloseRequested(signal);
        if (keyboard.keyWaiting()) return;
        // This leaves the regular colours selected, but only when no key was waiting. Callers
        // therefore select their own colours again after a wait.
        drawClock();
        platform_.console.flush();
        // A key, a signal or a resize ends the wait sooner.
        keyboard.awaitKey(platform_.clock.untilNextMinute() + kPastTheMinute);
    }
}

platform::Key ScreenKit::readKey() {
    platform_.console.flush();
    return platform_.keyboard.readKey();
}

platform::Key ScreenKit::nextKey() {
    waitForKey();
    return readKey();
}

} // namespace kit
