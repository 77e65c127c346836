#include "support/editor_fixture.hpp"

#include "store/reference_tables.hpp"

namespace testing_support {

Keys::Keys(std::string_view text) {
    for (unsigned char c : text)
        list.push_back(platform::Key::character(c));
}

Keys operator+(Keys a, const Keys& b) {
    a.list.insert(a.list.end(), b.list.begin(), b.list.end());
    return a;
}

Keys operator*(Keys a, int times) {
    Keys all;
    for (int i = 0; i < times; ++i)
        all = all + a;
    return all;
}

Keys formOf(std::vector<std::string_view> fields) {
    Keys keys;
    for (int i = 0; i < store::kFieldCount; ++i)
        keys = keys + Keys(i < static_cast<int>(fields.size()) ? fields[i] : "") + "\r";
    return keys;
}

void press(platform::MemoryKeyboard& keyboard, const Keys& keys) {
    for (const platform::Key key : keys.list)
        keyboard.press(key);
}

std::string fieldOnScreen(const platform::MemoryConsole& console, int field) {
    const auto& place = store::FieldLayout[field];
    return console.rowText(place.row, place.column, place.column + place.width - 1);
}

int caretOnScreen(const platform::MemoryConsole& console, int field) {
    const auto& place = store::FieldLayout[field];
    const auto at =
        console.rowText(place.row + 1, place.column, place.column + place.width - 1).find('^');
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

} // namespace testing_support
