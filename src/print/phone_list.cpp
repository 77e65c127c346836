/*
 * Prints the telephone list, both as a paged run over the whole book and as the single line that
 * other printouts can ask for. runPhoneList() reads all records once, and printPages() calls back
 * for each header and each sorted position. PhoneListLine then loads its record into the shared
 * working record and writes it.
 */
#include "print/phone_list.hpp"

#include "kit/program.hpp"
#include "print/print_runs.hpp"
#include "print/printer_ready_box.hpp"
#include "print/report_pages.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace print {

using store::Field;

namespace {

constexpr int kNamesPerPage = 40;
constexpr std::size_t kNamesWidth = 40;

constexpr std::array<kit::ScreenText, 1> kReadyTexts = {{
    {15, 18, store::ColourSlot::instruction, " or any other key to print your phone list. "},
}};

void printHeader(PrinterOutput& out, std::string_view today, int page, int pages) {
    out.text(std::string(10, ' '));
    printDate(out, today);
    out.text("    Telephone Listing ");
    printPageOf(out, page, pages);
    out.text("       Last Name          First Name     Spouse               Home No. Work No.");
    out.lineEnd();
    out.text("\n");
    out.lineEnd();
}

} // namespace

void PhoneListLine::print(PrinterOutput& out, store::RecordFile& records,
                          std::span<const store::AddressRecord> all) const {
    // This overwrites the working record, and `f` below refers to that same record.
    records.readWorking(recordNumber, all);
    const store::WorkingRecord& f = records.working;

    out.text(std::string(8, ' '));
    // The joining texts stand even around empty names; under 10 characters of names the full
    // stops do not reach the 40th place.
    const std::string names = f[Field::family_name] + ", " + f[Field::first_name] + " & " +
                              f[Field::spouse] + std::string(30, '.');
    // "Smith, Ann & Bob" is 16 characters, so 24 full stops follow it; longer names are cut at 40.
    out.text(std::string_view(names).substr(0, kNamesWidth));
    out.text(" (");
    out.text(f[Field::home_area]);
    out.text(")");
    out.text(f[Field::home_phone]);
    out.text("  (");
    out.text(f[Field::work_area]);
    out.text(")");
    out.text(f[Field::work_phone]);
    out.lineEnd();
}

void runPhoneList(kit::Program& program) {
    if (!PrinterReadyBox{kReadyTexts}.ask(program.screen)) return;
    const auto all = program.records().readAll();
    PrinterOutput out(program);
    // 85 names make (85 + 39) / 40 = 3 pages, with headers before positions 1, 41 and 81. An empty
    // book prints no header but still sends the closing form feed.
    printPages(
        out, std::min<int>(program.user().recordCount, store::kMaxRecords), kNamesPerPage,
        [&](int page, int pages) { printHeader(out, program.today(), page, pages); },
        [&](int p) {
            PhoneListLine{program.index().position[p]}.print(out, program.records(), all);
            // The line feed counts as a column, so the next line starts with the count at 1.
            if (p % 5 == 0) out.text("\n"); // an empty line after every fifth name
        });
    out.finish();
}

} // namespace print
