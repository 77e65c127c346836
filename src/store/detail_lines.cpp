/*
 * Turns the fields of one record into the detail panel's text. Helpers join related fields into
 * single lines, detailPieces gives each text its screen row and column, and detailLines lays the
 * pieces over blank rows. Rows and columns stay screen positions, counted from 1, until
 * detailLines makes offsets of them.
 */
#include "store/detail_lines.hpp"

namespace store {

namespace {

std::string nameLine(const WorkingRecord& f) {
    std::string line;
    if (!f[Field::title].empty()) line += f[Field::title] + " ";
    if (!f[Field::first_name].empty()) line += f[Field::first_name] + " ";
    line += f[Field::family_name];
    if (!f[Field::spouse].empty()) line += " (" + f[Field::spouse] + ")";
    return line;
}

std::string streetLine(const WorkingRecord& f) {
    std::string line;
    // A box of "12" with street 5 Elm gives "P.O.Box 12, 5 Elm"; a box of "RR 2" keeps its own
    // wording.
    if (const std::string& box = f[Field::po_box]; !box.empty())
        line += (box.starts_with("RR") ? box : "P.O.Box " + box) + ", "; // RR: a rural route
    // A street number alone says nothing: it goes only with its street.
    if (!f[Field::street].empty()) line += f[Field::street_no] + " " + f[Field::street];
    return line;
}

// The separators stand even around empty fields.
std::string townLine(const WorkingRecord& f) {
    return f[Field::town] + ", " + f[Field::province] + ", " + f[Field::country] + "   " +
           f[Field::postal_code];
}

} // namespace

std::vector<DetailPiece> detailPieces(const WorkingRecord& f) {
    std::vector<DetailPiece> pieces{{18, 1, nameLine(f)}};
    const auto phone = [&](int row, int column, const char* caption, Field field) {
        if (!f[field].empty()) pieces.push_back({row, column, caption + f[field]});
    };
    phone(19, 50, "  A/C ", Field::home_area);
    phone(19, 60, " Home ", Field::home_phone);
    phone(20, 50, "  A/C ", Field::work_area);
    phone(20, 60, " Work ", Field::work_phone);
    // From here on a piece goes in even when its fields are empty; an empty text overwrites
    // nothing.
    pieces.push_back({20, 1, streetLine(f)});
    pieces.push_back({21, 1, townLine(f)});
    pieces.push_back({23, 1, f[Field::note]});
    pieces.push_back({22, 61, "Born " + f[Field::birthday]});
    pieces.push_back({23, 61, "Ann. " + f[Field::anniversary]});
    return pieces;
}

std::vector<std::string> detailLines(const WorkingRecord& fields) {
    std::vector<std::string> lines(kLastDetailRow - kFirstDetailRow,
                                   std::string(kDetailWidth, ' '));
    // Row 19, column 60 becomes lines[1], offset 59. As many blanks are taken out as characters go
    // in, so the columns to the right do not shift.
    for (const DetailPiece& piece : detailPieces(fields))
        lines[static_cast<std::size_t>(piece.row - kFirstDetailRow)].replace(
            static_cast<std::size_t>(piece.column - 1), piece.text.size(), piece.text);
    for (std::string& line : lines)
        line = trimTrailingBlanks(line);
    return lines;
}

} // namespace store
