/*
 * Prints every field of the names in sorted order, ten names to a page. runTotalListing() asks at
 * the printer-ready screen and reads all records once; printPages() then decides where headers and
 * form feeds go, and ListingEntry writes the lines of one name. An entry only refers to its
 * record, so it has to be printed before the next one is read.
 */
#include "print/total_listing.hpp"

#include "kit/program.hpp"
#include "print/address_label.hpp"
#include "print/print_runs.hpp"
#include "print/printer_ready_box.hpp"
#include "print/report_pages.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace print {

using store::Field;

namespace {

constexpr int kNamesPerPage = 10;

constexpr std::array<kit::ScreenText, 1> kReadyTexts = {{
    {15, 18, store::ColourSlot::instruction, " or any other key to print your entire list. "},
}};

void printHeader(PrinterOutput& out, std::string_view today, int page, int pages) {
    out.text(std::string(4, ' '));
    printDate(out, today);
    out.text("   Total Listing ");
    printPageOf(out, page, pages);
}

} // namespace

// Each piece is a text of its own, so that a line too long for the paper breaks between pieces:
// a fourth line with every telephone and date field full puts the anniversary on its own line.
void ListingEntry::print(PrinterOutput& out) const {
    const store::WorkingRecord& f = name;
    const auto piece = [&](Field field, std::string_view after) {
        out.text(f[field]);
        out.text(after);
    };

    // Title and spouse take their joining texts with them when empty; the first name always leaves
    // its blank.
    if (!f[Field::title].empty()) piece(Field::title, " ");
    piece(Field::first_name, " ");
    if (!f[Field::spouse].empty()) {
        out.text("& ");
        piece(Field::spouse, " ");
    }
    out.text(f[Field::family_name]);
    out.lineEnd();

    // A box "12" prints as "P.O. Box 12", while "RR 3" prints as it stands. Without a box the line
    // begins with the street number.
    if (const std::string& box = f[Field::po_box]; !box.empty()) {
        if (!isRuralRoute(box)) out.text("P.O. Box ");
        piece(Field::po_box, "   ");
    }
    piece(Field::street_no, " ");
    out.text(f[Field::street]);
    out.lineEnd();

    // These joining texts stand even around empty fields, so without a town the line begins with
    // the comma.
    piece(Field::town, ", ");
    piece(Field::province, " ");
    piece(Field::country, " ");
    out.text(f[Field::postal_code]);
    out.lineEnd();

    out.text("Home: (");
    piece(Field::home_area, ") ");
    piece(Field::home_phone, "   Work: (");
    piece(Field::work_area, ") ");
    piece(Field::work_phone, "   Born ");
    piece(Field::birthday, "   Ann. ");
    out.text(f[Field::anniversary]);
    out.lineEnd();

    // An empty note still takes its line, which keeps entries at six lines as long as none breaks
    // at column 80.
    out.text(f[Field::note]);
    out.lineEnd();
    out.lineEnd();
}

void runTotalListing(kit::Program& program) {
    if (!PrinterReadyBox{kReadyTexts}.ask(program.screen)) return;
    auto& records = program.records();
    const auto all = records.readAll();
    PrinterOutput out(program);
    // 25 names make (25 + 9) / 10 = 3 pages, with headers before positions 1, 11 and 21.
    printPages(
        out, std::min<int>(program.user().recordCount, store::kMaxRecords), kNamesPerPage,
        [&](int page, int pages) { printHeader(out, program.today(), page, pages); },
        [&](int p) {
            records.readWorking(program.index().position[p], all);
            ListingEntry{records.working}.print(out);
        });
    out.finish();
}

} // namespace print
