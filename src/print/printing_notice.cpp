/*
 * Tells the user on the status line that a printout is waiting, and decides whether it may go on.
 * The waiting port calls goOn() with the time waited so far; past kNoticeAfter, show() saves the
 * line and writes the notice, and from then on Esc is looked for. A false result stops the job,
 * and end() puts the saved line back.
 */
#include "print/printing_notice.hpp"

#include "kit/screen_kit.hpp"

namespace print {

namespace {

constexpr int kStatusRow = 25;
// Column 80 stays as it is, as with every status text.
constexpr std::size_t kWidth = platform::kColumns - 1;
constexpr std::string_view kBefore = " Printing to ";
constexpr std::string_view kAfter = " ... Esc stops ";

} // namespace

std::string noticeText(std::string_view destination) {
    if (destination.starts_with('|')) destination.remove_prefix(1);
    // The fixed texts take 13 and 15 of the 79 columns, which leaves 51. A destination of 60
    // characters keeps its first 48 and ends in three full stops.
    const std::size_t room = kWidth - kBefore.size() - kAfter.size();
    std::string named(destination.substr(0, room));
    if (destination.size() > room) named.replace(room - 3, 3, "...");
    return std::string(kBefore) + named + std::string(kAfter);
}

bool PrintingNotice::goOn(std::string_view destination, std::chrono::milliseconds waited) {
    platform::Platform& machine = screen_.platform();
    // Asked before the waiting time, so that a closing window stops even a job that shows no
    // notice yet. The signal is kept for PrinterOutput to throw.
    if (const int signal = machine.keyboard.closeSignal()) {
        closeSignal_ = signal;
        return false;
    }
    // Keys typed during a short printout wait for the screen after it, as typed ahead.
    if (waited < kNoticeAfter) return true;
    // Taken before show() selects the colours of the notice.
    const platform::Attr colours = screen_.colours();
    if (!shown_) show(destination);
    if (machine.keyboard.escapeTyped()) return false;
    if (const std::string minute = machine.clock.timeOfDay().substr(0, 5); minute != minuteShown_) {
        screen_.drawClock();
        minuteShown_ = minute;
    }
    // Whatever the screen prints next, in the colours it chose before the printout.
    screen_.selectFixed(colours.fg, colours.bg);
    machine.console.flush();
    return true;
}

void PrintingNotice::show(std::string_view destination) {
    platform::Console& console = screen_.platform().console;
    for (int col = 1; col <= platform::kColumns; ++col) {
        savedText_[col - 1] = console.charAt(kStatusRow, col);
        savedColours_[col - 1] = console.attrAt(kStatusRow, col);
    }
    std::string text = noticeText(destination);
    text.resize(kWidth, ' ');
    screen_.selectColours(store::ColourSlot::instruction);
    screen_.print(kStatusRow, 1, text);
    shown_ = true;
}

void PrintingNotice::end() {
    // The destructor calls this again after PrinterOutput has; the second call must not write over
    // a newer status line.
    if (!shown_) return;
    shown_ = false;
    platform::Console& console = screen_.platform().console;
    for (int col = 1; col <= platform::kColumns; ++col)
        console.put(kStatusRow, col,
                    std::string_view(reinterpret_cast<const char*>(&savedText_[col - 1]), 1),
                    savedColours_[col - 1]);
    console.flush();
}

} // namespace print
