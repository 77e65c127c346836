#include "browse/detail_panel.hpp"

#include "kit/program.hpp"

#include <cassert>
#include <string>

namespace browse {

using store::Field;

namespace {

constexpr int kFirstPanelRow = 18;
constexpr int kLastPanelRow = 24;
constexpr int kPanelWidth = 79; // column 80 is never written

std::string nameLine(const store::WorkingRecord& f) {
    std::string line;
    if (!f[Field::title].empty()) line += f[Field::title] + " ";
    if (!f[Field::first_name].empty()) line += f[Field::first_name] + " ";
    line += f[Field::family_name];
    if (!f[Field::spouse].empty()) line += " (" + f[Field::spouse] + ")";
    return line;
}

std::string streetLine(const store::WorkingRecord& f) {
    std::string line;
    if (const std::string& box = f[Field::po_box]; !box.empty())
        line += (box.starts_with("RR") ? box : "P.O.Box " + box) + ", "; // RR: a rural route
    // A street number alone says nothing: it goes only with its street.
    if (!f[Field::street].empty()) line += f[Field::street_no] + " " + f[Field::street];
    return line;
}

// The separators stand even around empty fields.
std::string townLine(const store::WorkingRecord& f) {
    return f[Field::town] + ", " + f[Field::province] + ", " + f[Field::country] + "   " +
           f[Field::postal_code];
}

} // namespace

void showDetailPanel(kit::Program& program, int position) {
    assert(position >= 1 && position <= store::kMaxRecords);
    auto& records = program.records();
    records.readWorking(program.index().position[position]);
    const store::WorkingRecord& f = records.working;

    auto& screen = program.screen;
    screen.selectColours(store::ColourSlot::regular);
    for (int row = kFirstPanelRow; row <= kLastPanelRow; ++row)
        screen.print(row, 1, std::string(kPanelWidth, ' '));

    const auto piece = [&](int row, int column, std::string_view caption, Field field) {
        if (!f[field].empty()) screen.print(row, column, std::string(caption) + f[field]);
    };
    screen.print(18, 1, nameLine(f));
    piece(19, 50, "  A/C ", Field::home_area);
    piece(19, 60, " Home ", Field::home_phone);
    piece(20, 50, "  A/C ", Field::work_area);
    piece(20, 60, " Work ", Field::work_phone);
    screen.print(20, 1, streetLine(f));
    screen.print(21, 1, townLine(f));
    screen.print(23, 1, f[Field::note]);
    screen.print(22, 61, "Born " + f[Field::birthday]);
    screen.print(23, 61, "Ann. " + f[Field::anniversary]);
}

} // namespace browse
