/*
 * Looks up the record behind a sorted position, leaves it in the shared working buffer and paints
 * it over blanked rows.
 */
#include "browse/detail_panel.hpp"

#include "kit/program.hpp"
#include "store/detail_lines.hpp"

#include <cassert>
#include <string>

namespace browse {

void showDetailPanel(kit::Program& program, int position) {
    assert(position >= 1 && position <= store::kMaxRecords);
    auto& records = program.records();
    records.readWorking(program.index().position[position]);

    auto& screen = program.screen;
    screen.selectColours(store::ColourSlot::regular);
    // Each row is blanked first, since a piece covers only its own text and a longer previous name
    // could show through.
    for (int row = store::kFirstDetailRow; row <= store::kLastDetailRow; ++row)
        screen.print(row, 1, std::string(store::kDetailWidth, ' '));
    for (const store::DetailPiece& piece : store::detailPieces(records.working))
        screen.print(piece.row, piece.column, piece.text);
}

} // namespace browse
