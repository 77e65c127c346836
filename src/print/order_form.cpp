#include "kit/program.hpp"
#include "print/print_runs.hpp"
#include "print/printer_output.hpp"
#include "store/reference_tables.hpp"

#include <array>
#include <string>
#include <string_view>

namespace print {

namespace {

using store::ColourSlot;

constexpr std::array<kit::ScreenText, 1> kPrompt = {{
    {12, 10, ColourSlot::highlight,
     " Turn printer on, position paper, press any key to continue. "},
}};
constexpr std::array<kit::ScreenText, 1> kPrinting = {{
    {20, 10, ColourSlot::instruction, " Printing invoice, please wait. "},
}};

// Lines 7 to 17 of the page; an empty text is an empty line.
constexpr std::array<std::string_view, 11> kOrderLines = {
    "    Order form for :                 Kardello",
    "",
    "    Single user personal    ______ copies at  $  4.95 =  $ __________",
    "",
    "    Family or non-profit    ______ copies at  $  9.95 =  $ __________",
    "",
    "    Corporate (one dept.)   ______ copies at  $ 14.95 =  $ __________",
    "",
    "    Enclosed please find my cheque / money order  for:   $ __________",
    "",
    "    Please show my name(s) on my personalized copy as follows:",
};

// One of the three blocks for a name and address to show on the ordered copy.
constexpr std::array<std::string_view, 9> kNameBlock = {
    "    NAME:    __________________________________________________________",
    "                                 please print clearly",
    "",
    "   __________________________________________________________________________",
    "        P.O.Box or RR #           St.No., Street Name,         Town",
    "",
    "   _______________________________________(____)___ -_____   (____)____-_____",
    "     Province or State,  Postal code,      Home  Phone        Work  Phone",
    "",
};
constexpr int kNameBlocks = 3;
constexpr int kRuleLength = 75;

void printPage(PrinterOutput& out) {
    const auto line = [&](std::string_view text) {
        out.text(text);
        out.lineEnd();
    };
    out.text(std::string(33, ' '));
    line(store::kPublisherName);
    out.text(std::string(33, ' '));
    line(std::string(store::kPublisherName.size(), '^'));
    out.text(std::string(26, ' '));
    out.text(store::kPublisherStreet);
    out.text(", ");
    line(store::kPublisherTown);
    for (int i = 0; i < 3; ++i)
        out.lineEnd();
    for (const std::string_view text : kOrderLines)
        line(text);

    for (int block = 0; block < kNameBlocks; ++block) {
        // The first of these ends the rule of the block before.
        for (int i = 0; i < 3; ++i)
            out.lineEnd();
        for (const std::string_view text : kNameBlock)
            line(text);
        for (int i = 0; i < kRuleLength; ++i)
            out.text("=");
    }
    out.text("\f"); // on the line of the last rule
    out.lineEnd();
}

} // namespace

void printOrderForm(kit::Program& program) {
    auto& screen = program.screen;
    screen.clearToBlack();
    screen.drawHeader();
    screen.printTexts(kPrompt);
    screen.waitForKey();
    screen.printTexts(kPrinting);
    screen.console().flush(); // the message stands while the printer works
    PrinterOutput out(program);
    printPage(out);
    out.finish();
    screen.readKey(); // the key that started the printing: the menu must not take it as a choice
}

} // namespace print
