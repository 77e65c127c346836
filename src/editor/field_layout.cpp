/*
 * Holds the table of where each field stands on the form, which the form editor reads by field
 * number, so its rows must keep the order of the record's fields.
 */
#include "editor/field_layout.hpp"

namespace editor {

constexpr std::array<FieldPlace, store::kFieldCount> kFieldLayout = {{
    {6, 3, 12, ".. title ..."},
    {6, 18, 15, ". first name .."},
    {6, 36, 20, "... family name ...."},
    {6, 62, 15, "... spouse ...."},
    {11, 3, 6, "PO Box"},
    {11, 14, 8, ".St.No.."},
    {11, 25, 20, "...... Street ......"},
    {11, 48, 20, "....... Town ......."},
    {11, 71, 6, ".Prov."},
    {16, 3, 20, "...... Country ....."},
    {16, 27, 11, "Postal code"},
    {16, 44, 3, "A/C"},
    {16, 50, 8, "Home tel"},
    {16, 63, 3, "A/C"},
    {16, 69, 8, "Work tel"},
    {21, 3, 11, ".Birthday ."},
    {21, 17, 11, "Anniversary"},
    {21, 31, 46, ".................... Note ...................."},
}};

// Every caption is as long as its field is wide, and the form's widths are the record's.
static_assert([] {
    // Runs while compiling: a width changed on one side only stops the build.
    for (int i = 0; i < store::kFieldCount; ++i)
        if (static_cast<int>(kFieldLayout[i].caption.size()) != store::fieldWidth(i) ||
            kFieldLayout[i].width != store::fieldWidth(i))
            return false;
    return true;
}());

// The header's extern declaration gives this const array external linkage, so other sources can
// use it.
const std::array<FieldPlace, store::kFieldCount> FieldLayout = kFieldLayout;

} // namespace editor
