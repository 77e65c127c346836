#pragma once

#include "platform/memory_platform.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// A script of keystrokes, put together with + and *: `keyDown * 3 + "Smith\r" + keyF10`.
struct Keys {
    std::vector<platform::Key> list;

    Keys() = default;
    Keys(platform::Key key) : list{key} {}
    Keys(std::string_view text);
    Keys(const char* text) : Keys(std::string_view(text)) {}

    friend Keys operator+(Keys a, const Keys& b);
    friend Keys operator*(Keys a, int times);
};

inline const Keys keyUp = platform::Key::extended(platform::scan::Up);
inline const Keys keyDown = platform::Key::extended(platform::scan::Down);
inline const Keys keyLeft = platform::Key::extended(platform::scan::Left);
inline const Keys keyRight = platform::Key::extended(platform::scan::Right);
inline const Keys keyIns = platform::Key::extended(platform::scan::Ins);
inline const Keys keyDel = platform::Key::extended(platform::scan::Del);
inline const Keys keyF10 = platform::Key::extended(platform::scan::F10);

// One form typed through: each text followed by Enter, the remaining fields left with Enter.
Keys formOf(std::vector<std::string_view> fields);

void press(platform::MemoryKeyboard& keyboard, const Keys& keys);

// The text that field i shows in the form, at its full width.
std::string fieldOnScreen(const platform::MemoryConsole& console, int field);
// The place of the caret marker under field i, or -1 when it shows none.
int caretOnScreen(const platform::MemoryConsole& console, int field);

} // namespace testing_support
