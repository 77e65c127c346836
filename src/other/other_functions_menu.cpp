#include "other/other_functions_menu.hpp"

#include "kit/program.hpp"
#include "kit/progress_screen.hpp"
#include "letter/letter_editor.hpp"
#include "other/colour_settings.hpp"
#include "other/reference_displays.hpp"
#include "print/print_runs.hpp"
#include "store/alphabetize.hpp"

#include <array>
#include <cstdint>
#include <string_view>

namespace other {

using kit::Program;
using kit::ScreenText;
using platform::Key;
using store::ColourSlot;

namespace {

constexpr std::string_view kStatusText = " F10 is END OTHER FUNCTIONS ";

constexpr ColourSlot kLetter = ColourSlot::highlight, kEntry = ColourSlot::instruction;

// On the entry rows the letter stands in the highlight colours, the rest of its text right after
// it.
constexpr std::array<ScreenText, 27> kMenuTexts = {{
    {3, 18, ColourSlot::frame, " This is your MENU of Other things you can do. "},
    {5, 10, ColourSlot::regular, " Print a list of : "},
    {6, 16, kLetter, "L"},
    {6, 17, kEntry, "arge labels(1-7/16) : "},
    {6, 39, kLetter, "S"},
    {6, 40, kEntry, "mall labels(15/16). "},
    {7, 16, kLetter, "N"},
    {7, 17, kEntry, "ames, Telephone Numbers (plain paper). "},
    {8, 16, kLetter, "T"},
    {8, 17, kEntry, "otal listing of all your information (plain paper). "},
    {9, 16, kLetter, "I"},
    {9, 17, kEntry, "nvoice for purchasing a copy of Kardello. "},
    {11, 10, ColourSlot::regular, " Display a list of : "},
    {12, 16, kLetter, "A"},
    {12, 17, kEntry, "strological signs and their dates. "},
    {13, 16, kLetter, "G"},
    {13, 17, kEntry, "ifts for anniversaries. "},
    {14, 16, kLetter, "M"},
    {14, 17, kEntry, "onths, Flowers, and Birthstones. "},
    {16, 10, ColourSlot::regular, " List of actions to take : "},
    {17, 16, kLetter, "C"},
    {17, 17, kEntry, "olours for the screen. "},
    {18, 16, kLetter, "R"},
    {18, 17, kEntry, "edo the alphabetical order of your names. "},
    {19, 16, kLetter, "W"},
    {19, 17, kEntry, "rite a short letter up to 20 lines. "},
    {23, 10, ColourSlot::highlight, " Enter the CAPITAL <?> letter for one of the choices above "},
}};

// The label spacing of large and small labels, kept for every later label print.
constexpr std::int16_t kLargeLabelGap = 5, kSmallLabelGap = 2;

void drawMenu(kit::ScreenKit& screen) {
    screen.clearToBlack();
    screen.drawHeader();
    screen.setStatusText(kStatusText);
    screen.showStatusLine();
    screen.printTexts(kMenuTexts);
}

// A letter in upper case; 0 for every other key.
char upperLetter(Key key) {
    if (key.ch >= 'a' && key.ch <= 'z') return static_cast<char>(key.ch - 'a' + 'A');
    if (key.ch >= 'A' && key.ch <= 'Z') return static_cast<char>(key.ch);
    return 0;
}

void redoOrder(Program& program) {
    kit::ProgressScreen progress(program.screen);
    store::redoAlphabeticalOrder(program, progress);
}

} // namespace

void runOtherFunctionsMenu(Program& program) {
    auto& screen = program.screen;
    drawMenu(screen);
    for (;;) {
        const Key key = screen.nextKey();
        if (key.isExtended(platform::scan::F10)) return;
        const char letter = upperLetter(key);
        switch (letter) {
        case 'I':
            print::printOrderForm(program);
            break;
        case 'N':
            print::runPhoneList(program);
            break;
        case 'L':
            program.user.labelGap = kLargeLabelGap;
            print::runLabels(program);
            break;
        case 'S':
            program.user.labelGap = kSmallLabelGap;
            print::runLabels(program);
            break;
        case 'T':
            print::runTotalListing(program);
            break;
        case 'M':
            showMonthDisplay(program);
            break;
        case 'A':
            showZodiacDisplay(program);
            break;
        case 'G':
            showGiftDisplay(program);
            break;
        case 'C':
            runColourSettings(program);
            break;
        case 'R':
            redoOrder(program);
            break;
        case 'W':
            letter::runLetterEditor(program);
            break;
        default:
            continue; // not a menu letter, or no letter at all: wait for the next key
        }
        // The displays end on a key they leave unread: it must not choose an entry. The order
        // form reads its own answer.
        if (letter != 'I' && program.platform.keyboard.keyWaiting()) screen.readKey();
        drawMenu(screen);
    }
}

} // namespace other
