/*
 * Asks which names to print, and walks through them. choosePrintSelection() leaves the answer in
 * program.selection; forEachSelectedName() takes its first and last position from there, finds
 * each record through the sorted index and calls back for those that match. The menu has to come
 * first, since the walk uses whatever selection the Program holds.
 */
#include "print/selection_menu.hpp"

#include "kit/line_entry.hpp"
#include "kit/program.hpp"
#include "print/print_selection.hpp"

#include <array>
#include <cassert>

namespace print {

using kit::ScreenText;
using store::ColourSlot;

namespace {

constexpr std::array<ScreenText, 9> kMenuTexts = {{
    {4, 22, ColourSlot::highlight, "--->>>  Print SELECTION Menu  <<<---"},
    {7, 7, ColourSlot::instruction, " Press the ENTER key to print only the current NAME "},
    {9, 7, ColourSlot::instruction, " Type: *  for a printout of ALL your NAMES "},
    {11, 7, ColourSlot::instruction,
     "     : a short phrase (10 characters) to match with the NOTE area "},
    {13, 7, ColourSlot::instruction,
     "     :  A-  + 1st 3 letters for month of anniversaries to print "},
    {14, 7, ColourSlot::instruction,
     "     :  B-  + 1st 3 letters for month of birthdays to print "},
    {16, 7, ColourSlot::instruction,
     "     :  H-  + area code for HOME telephone numbers to print "},
    {17, 7, ColourSlot::instruction,
     "     :  W-  + area code for WORK telephone numbers to print "},
    {19, 7, ColourSlot::instruction, "     :  T-  + 1st 8 letters of  TOWN  to print "},
}};

} // namespace

void choosePrintSelection(kit::Program& program) {
    auto& screen = program.screen;
    screen.clearToBlack();
    screen.drawHeader();
    screen.drawBox(5, 5, 75, 20);
    screen.printTexts(kMenuTexts);
    kit::LineEntry answer{"", 10, 35, 22};
    program.selection.take(answer.run(screen), program.browse.currentNamePosition,
                           program.user().sortedCount);
}

void forEachSelectedName(kit::Program& program,
                         const std::function<void(const store::WorkingRecord&)>& printName) {
    const PrintSelection& selection = program.selection;
    auto& records = program.records();
    const auto all = records.readAll();
    // Both ends are included: 3 to 5 visits three names, and a last position below the first
    // visits none. Positions count from 1.
    for (int p = selection.firstPosition; p <= selection.lastPosition; ++p) {
        assert(p >= 1 && p <= store::kMaxRecords);
        records.readWorking(program.index().position[p], all);
        // The callback gets the shared working record, which the next turn overwrites, so it must
        // print or copy what it needs before it returns.
        if (selection.matches(records.working)) printName(records.working);
    }
}

} // namespace print
