#include "other/other_functions_menu.hpp"

#include "kit/program.hpp"
#include "kit/progress_screen.hpp"
#include "letter/letter_editor.hpp"
#include "other/colour_settings.hpp"
#include "other/reference_displays.hpp"
#include "print/print_runs.hpp"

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

// The label spacing of large and small labels, kept for every later label print.
constexpr std::int16_t kLargeLabelGap = 5, kSmallLabelGap = 2;

void redoOrder(Program& program) {
    kit::ProgressScreen progress(program.screen);
    program.redoAlphabeticalOrder(progress);
}

// One entry of the menu: its text, whose first letter chooses it in either case, and what it
// does.
struct MenuEntry {
    int row;
    int column;
    std::string_view text;
    void (*run)(Program&);
    // A key waiting when an entry returns is thrown away: the displays end on a key they leave
    // unread, which must not choose an entry. The order form reads its own answer: the key after
    // it is the menu's.
    bool keepsWaitingKey = false;
};

constexpr std::array kEntries = {
    MenuEntry{6, 16, "Large labels(1-7/16) : ",
              [](Program& p) {
                  p.setLabelGap(kLargeLabelGap);
                  print::runLabels(p);
              }},
    MenuEntry{6, 39, "Small labels(15/16). ",
              [](Program& p) {
                  p.setLabelGap(kSmallLabelGap);
                  print::runLabels(p);
              }},
    MenuEntry{7, 16, "Names, Telephone Numbers (plain paper). ", print::runPhoneList},
    MenuEntry{8, 16, "Total listing of all your information (plain paper). ",
              print::runTotalListing},
    MenuEntry{9, 16, "Invoice for purchasing a copy of Kardello. ", print::printOrderForm, true},
    MenuEntry{12, 16, "Astrological signs and their dates. ", showZodiacDisplay},
    MenuEntry{13, 16, "Gifts for anniversaries. ", showGiftDisplay},
    MenuEntry{14, 16, "Months, Flowers, and Birthstones. ", showMonthDisplay},
    MenuEntry{17, 16, "Colours for the screen. ", runColourSettings},
    MenuEntry{18, 16, "Redo the alphabetical order of your names. ", redoOrder},
    MenuEntry{19, 16, "Write a short letter up to 20 lines. ", letter::runLetterEditor},
};

constexpr std::array<ScreenText, 5> kHeadings = {{
    {3, 18, ColourSlot::frame, " This is your MENU of Other things you can do. "},
    {5, 10, ColourSlot::regular, " Print a list of : "},
    {11, 10, ColourSlot::regular, " Display a list of : "},
    {16, 10, ColourSlot::regular, " List of actions to take : "},
    {23, 10, ColourSlot::highlight, " Enter the CAPITAL <?> letter for one of the choices above "},
}};

void drawMenu(kit::ScreenKit& screen) {
    screen.clearToBlack();
    screen.drawHeader();
    screen.setStatusText(kStatusText);
    screen.showStatusLine();
    screen.printTexts(kHeadings);
    // The letter in the highlight colours, the rest of the text right after it.
    for (const MenuEntry& entry : kEntries) {
        screen.selectColours(ColourSlot::highlight);
        screen.print(entry.row, entry.column, entry.text.substr(0, 1));
        screen.selectColours(ColourSlot::instruction);
        screen.print(entry.row, entry.column + 1, entry.text.substr(1));
    }
}

// Each entry begins with its own capital letter.
constexpr bool eachLetterChoosesOneEntry() {
    for (const MenuEntry& a : kEntries) {
        if (a.text[0] < 'A' || a.text[0] > 'Z') return false;
        for (const MenuEntry& b : kEntries)
            if (&a != &b && a.text[0] == b.text[0]) return false;
    }
    return true;
}
static_assert(eachLetterChoosesOneEntry());

// The entry a key chooses by its letter, in either case; none for every other key.
const MenuEntry* chosenEntry(Key key) {
    const int upper = key.ch >= 'a' && key.ch <= 'z' ? key.ch - 'a' + 'A' : key.ch;
    for (const MenuEntry& entry : kEntries)
        if (upper == entry.text[0]) return &entry;
    return nullptr;
}

} // namespace

void runOtherFunctionsMenu(Program& program) {
    auto& screen = program.screen;
    drawMenu(screen);
    for (;;) {
        const Key key = screen.nextKey();
        if (key.isExtended(platform::scan::F10)) return;
        const MenuEntry* entry = chosenEntry(key);
        if (!entry) continue; // not a menu letter, or no letter at all: wait for the next key
        entry->run(program);
        if (!entry->keepsWaitingKey && program.platform.keyboard.keyWaiting()) screen.readKey();
        drawMenu(screen);
    }
}

} // namespace other
