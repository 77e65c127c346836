#pragma once

#include "store/address_record.hpp"

#include <string>
#include <vector>

namespace store {

// Where the detail panel stands: rows 18 to 24 of the browse screen, 79 columns wide (column 80 is
// never written). Row 24 stays blank.
constexpr int kFirstDetailRow = 18;
constexpr int kLastDetailRow = 24;
constexpr int kDetailWidth = 79;

// One text of the panel, at its row and column.
struct DetailPiece {
    int row;
    int column;
    std::string text;
};

// Every text the panel shows of a name (its trimmed fields), in the order the panel writes them;
// an empty telephone field gives no piece. The pieces never overlap.
std::vector<DetailPiece> detailPieces(const WorkingRecord& fields);

// The panel's rows 18 to 23 as lines of text, each without its trailing blanks.
std::vector<std::string> detailLines(const WorkingRecord& fields);

} // namespace store
