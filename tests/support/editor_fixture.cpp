/*
 * Turns field texts into keystrokes for the form, and reads values and caret markers back from the
 * screen by kFormPlaces.
 */
#include "support/editor_fixture.hpp"

namespace testing_support {

Keys formOf(std::vector<std::string_view> fields) {
    Keys keys;
    // Runs over the 18 places, not the texts: two texts still give 18 Enters, and texts past the
    // last place are ignored.
    for (std::size_t i = 0; i < kFormPlaces.size(); ++i)
        keys = keys + Keys(i < fields.size() ? fields[i] : "") + "\r";
    return keys;
}

std::string fieldOnScreen(const platform::MemoryConsole& console, int field) {
    const FormPlace& place = kFormPlaces.at(field);
    return console.rowText(place.row, place.column, place.column + place.width - 1);
}

int caretOnScreen(const platform::MemoryConsole& console, int field) {
    const FormPlace& place = kFormPlaces.at(field);
    const auto at =
        console.rowText(place.row + 1, place.column, place.column + place.width - 1).find('^');
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

} // namespace testing_support
