/*
 * Turns a list of texts into the keys that fill a form, and reads a field and its caret marker
 * back from the console by the field's place in the layout.
 */
#include "support/editor_fixture.hpp"

#include "store/reference_tables.hpp"

namespace testing_support {

Keys formOf(std::vector<std::string_view> fields) {
    Keys keys;
    // Fields beyond the given texts still get their Enter, so one form is always kFieldCount
    // Enters long.
    for (int i = 0; i < store::kFieldCount; ++i)
        keys = keys + Keys(i < static_cast<int>(fields.size()) ? fields[i] : "") + "\r";
    return keys;
}

std::string fieldOnScreen(const platform::MemoryConsole& console, int field) {
    const auto& place = store::FieldLayout[field];
    return console.rowText(place.row, place.column, place.column + place.width - 1);
}

int caretOnScreen(const platform::MemoryConsole& console, int field) {
    const auto& place = store::FieldLayout[field];
    // The marker stands on the row below the field, and its place counts from 0 at the field's
    // first column.
    const auto at =
        console.rowText(place.row + 1, place.column, place.column + place.width - 1).find('^');
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

} // namespace testing_support
