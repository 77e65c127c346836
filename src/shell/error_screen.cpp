/*
 * Shows the likely causes of a failure and turns one key into the choice between quitting and
 * restarting. It closes the program's files before it waits, as the Program that failed is not
 * used for further work after either answer. Showing the screen can fail too; runKardello turns a
 * RunFailure from here into a FatalFailure.
 */
#include "shell/error_screen.hpp"

#include "kit/program.hpp"

#include <array>
#include <string_view>

namespace shell {

using kit::Program;
using kit::ScreenKit;
using kit::ScreenText;
using store::ColourSlot;

namespace {

constexpr std::array<ScreenText, 7> kTexts = {{
    {5, 10, ColourSlot::frame, " An ERROR has occured. "},
    {7, 10, ColourSlot::frame, " Some possibilities are: "},
    {10, 15, ColourSlot::instruction, " Printer is OFF, OFFLINE, or OUT OF PAPER. "},
    {12, 15, ColourSlot::instruction, " If you use your disk for other files, DISK MAY BE FULL. "},
    {14, 15, ColourSlot::instruction,
     " One or more of the files required by Kardello is missing. "},
    {18, 4, ColourSlot::regular,
     " Consult the MANUAL for possible corrections and press any key to continue "},
    {20, 4, ColourSlot::regular,
     " or press the  Q  key to exit to the Disk Operating System (DOS). "},
}};

} // namespace

ErrorChoice showErrorScreen(Program& program) {
    ScreenKit& screen = program.screen;
    screen.clearToBlack();
    screen.drawHeader();
    program.closeFiles();
    screen.printTexts(kTexts);
    // A key typed ahead was meant for the screen that failed, not as an answer here.
    if (program.platform.keyboard.keyWaiting()) screen.readKey();
    const platform::Key key = screen.nextKey();
    // Only Q in either case quits; every other key, F10 and Enter included, restarts.
    return key.is('Q') || key.is('q') ? ErrorChoice::quit : ErrorChoice::restart;
}

} // namespace shell
