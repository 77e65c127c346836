#pragma once

#include "platform/memory_platform.hpp"
#include "support/keys.hpp"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// Where the form shows a field's value; its caption stands two rows higher at the same column.
struct FormPlace {
    int row;
    int column;
    int width;
    std::string_view caption;
};

// The 18 places of the form in field order, written out here rather than read from the layout
// the editor draws with, so that a field moved or a caption changed there fails the tests.
inline constexpr std::array<FormPlace, 18> kFormPlaces = {{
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

// One form typed through: each text followed by Enter, the remaining fields left with Enter.
Keys formOf(std::vector<std::string_view> fields);

// The text that field i shows in the form, at its full width.
std::string fieldOnScreen(const platform::MemoryConsole& console, int field);
// The place of the caret marker under field i, or -1 when it shows none.
int caretOnScreen(const platform::MemoryConsole& console, int field);

} // namespace testing_support
