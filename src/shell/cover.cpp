/*
 * Paints the opening and closing screens of a run straight onto the program's ScreenKit. The
 * start-up loop shows the cover again after each visit to the book, until F10 leads to the goodbye
 * screen, which stores the memo that the next cover displays. Colours are a current setting of the
 * kit, so each group of prints selects its slot first.
 */
#include "shell/cover.hpp"

#include "kit/line_entry.hpp"
#include "kit/program.hpp"
#include "shell/cover_text.hpp"

#include <string>

namespace shell {

using kit::centreColumn;
using kit::LineEntry;
using kit::Program;
using kit::ScreenKit;
using store::ColourSlot;

namespace {

// Two characters for each of the 18 tab rows, so single letters carry a blank: tab 3 starts at
// character 6 and reads "DE".
constexpr std::string_view kTabs = "A B C DEFGH IJKLM N O PQR S T UVWXYZ";
constexpr std::string_view kLastUseCaption = " Last date of use was ";
constexpr std::string_view kCoverPrompt = " Push a key to open book..or <F10> to EXIT ";

// Takes an unsigned char because the line-drawing codes of code page 437 lie above 127.
std::string repeat(unsigned char c, int n) {
    return std::string(static_cast<std::size_t>(n), static_cast<char>(c));
}

// The frame spans columns 20 to 60 (1 + 39 + 1 characters) and rows 2 to 22. Row 3 has a plain
// right edge, since the tabs start at row 4.
void drawBook(ScreenKit& screen) {
    screen.selectColours(ColourSlot::frame);
    screen.print(2, 20, repeat(218, 1) + repeat(196, 39) + repeat(191, 1));
    for (int row = 3; row <= 21; ++row) {
        screen.print(row, 20, repeat(179, 1));
        screen.print(row, 60, repeat(row == 3 ? 179 : 195, 1));
    }
    for (int tab = 0; tab < 18; ++tab)
        screen.print(tab + 4, 61, kTabs.substr(static_cast<std::size_t>(2 * tab), 2));
    screen.print(22, 20, repeat(192, 1) + repeat(196, 39) + repeat(217, 1));
}

} // namespace

platform::Key showCover(Program& program) {
    ScreenKit& screen = program.screen;
    drawBook(screen);
    screen.drawDateAndClock();

    screen.selectColours(ColourSlot::highlight);
    const std::string lastUse = std::string(kLastUseCaption) + program.user().lastUseDate;
    screen.print(13, centreColumn(static_cast<int>(lastUse.size())), lastUse);
    if (!program.user().memo.empty()) screen.print(3, 23, program.user().memo);

    screen.selectColours(ColourSlot::regular);
    for (int i = 0; i < kCoverLineCount; ++i) {
        // Skipping blanks matters: entry 9 falls on row 13, where the last-use line already
        // stands.
        if (CoverText[i].empty()) continue;
        const std::string framed = " " + std::string(CoverText[i]) + " ";
        screen.print(i + 4, centreColumn(static_cast<int>(framed.size())), framed);
    }

    screen.selectColours(ColourSlot::highlight);
    screen.print(24, 19, kCoverPrompt);
    return screen.nextKey();
}

void sayGoodbye(Program& program) {
    ScreenKit& screen = program.screen;
    screen.clearToBlack();
    screen.drawHeader();
    screen.selectColours(ColourSlot::frame);
    screen.print(7, 23, " Thank you for using Kardello. ");
    screen.selectColours(ColourSlot::instruction);
    screen.print(10, 8, " Enter a short memo for the next time you use your address ");
    screen.print(12, 8, " book, or just press the  ENTER  key to leave the program. ");
    screen.selectColours(ColourSlot::frame);
    screen.print(17, 8, " Your last memo was -> ");
    screen.selectColours(ColourSlot::regular);
    screen.print(17, 31, program.user().memo);
    program.closeFiles();

    // An empty entry keeps the old memo, but the user data is saved with today's date either way.
    const auto save = [&program](const std::string& memo) {
        if (!memo.empty()) program.setMemo(memo);
        program.saveUserData(program.today());
    };
    LineEntry entry{"Enter memo", 33, 20, 19};
    try {
        save(entry.run(screen));
    } catch (const platform::CloseRequested&) {
        // A closed window leaves as Enter does, with the memo typed so far.
        save(entry.text);
        // Passed on so that runKardello can note the signal and end the run.
        throw;
    }
}

// After a goodbye the files are closed already, so closeFiles must bear a second call.
void endProgram(Program& program) {
    program.screen.selectFixed(7, 0);
    program.platform.console.clear(platform::Attr{7, 0});
    program.platform.console.flush();
    program.closeFiles();
}

} // namespace shell
