/*
 * Runs the label printout: the printer-ready screen, the selection menu, then a label for each
 * name that passes, all in one printer job. F10 turns back only at the first screen.
 */
#include "kit/program.hpp"
#include "print/address_label.hpp"
#include "print/print_runs.hpp"
#include "print/printer_ready_box.hpp"
#include "print/selection_menu.hpp"

#include <array>

namespace print {

namespace {

constexpr std::array<kit::ScreenText, 2> kReadyTexts = {{
    {9, 22, store::ColourSlot::instruction, " and labels are positioned properly ! "},
    {15, 23, store::ColourSlot::instruction, " or any other key to print Labels. "},
}};

} // namespace

void runLabels(kit::Program& program) {
    if (!PrinterReadyBox{kReadyTexts}.ask(program.screen)) return;
    choosePrintSelection(program);
    PrinterOutput out(program, Paper::labels);
    const AddressLabel label{kLabelMargin, program.user().labelGap};
    forEachSelectedName(program, [&](const store::WorkingRecord& name) { label.print(out, name); });
    // If no name matched, no job was begun and this does nothing.
    out.finish();
}

} // namespace print
