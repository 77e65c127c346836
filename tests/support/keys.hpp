#pragma once

#include "platform/memory_platform.hpp"

#include <ostream>
#include <string_view>
#include <vector>

namespace testing_support {

// A script of keystrokes, put together with + and *: `keyDown * 3 + "Smith\r" + keyF10`. Text
// is typed as its characters ("\r" is Enter, "\b" Backspace).
struct Keys {
    std::vector<platform::Key> list;

    Keys() = default;
    Keys(platform::Key key) : list{key} {}
    Keys(std::string_view text);
    Keys(const char* text) : Keys(std::string_view(text)) {}

    friend Keys operator+(Keys a, const Keys& b);
    friend Keys operator*(Keys a, int times);
    // For failure messages: keys by name, text in quotes.
    friend std::ostream& operator<<(std::ostream& out, const Keys& keys);
};

inline const Keys keyUp = platform::Key::extended(platform::scan::Up);
inline const Keys keyDown = platform::Key::extended(platform::scan::Down);
inline const Keys keyLeft = platform::Key::extended(platform::scan::Left);
inline const Keys keyRight = platform::Key::extended(platform::scan::Right);
inline const Keys keyPgUp = platform::Key::extended(platform::scan::PgUp);
inline const Keys keyPgDn = platform::Key::extended(platform::scan::PgDn);
inline const Keys keyHome = platform::Key::extended(platform::scan::Home);
inline const Keys keyEnd = platform::Key::extended(platform::scan::End);
inline const Keys keyIns = platform::Key::extended(platform::scan::Ins);
inline const Keys keyDel = platform::Key::extended(platform::scan::Del);
inline const Keys keyCtrlEnd = platform::Key::extended(platform::scan::CtrlEnd);
inline const Keys keyEnter = platform::Key::character(platform::keys::Enter);
inline const Keys keyEsc = platform::Key::character(platform::keys::Escape);
inline Keys keyF(int n) {
    return platform::keys::F(n);
}
inline const Keys keyF10 = keyF(10);

// Queues the keys, typed ahead.
void press(platform::MemoryKeyboard& keyboard, const Keys& keys);

} // namespace testing_support
