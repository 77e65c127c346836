#include "support/browse_fixture.hpp"

#include "browse/book_page.hpp"

#include <cctype>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

using platform::Key;

void loadNumberedBook(Book& book, int recordCount) {
    std::vector<store::AddressRecord> names;
    for (int n = 3; n <= recordCount; ++n) {
        char family[16];
        std::snprintf(family, sizeof family, "Name %03d", n);
        names.push_back(person(family, "First", "555-0" + std::to_string(100 + n)));
    }
    writeBook(book.dir.path(), names);
    book.load();
    book.program.user.recordCount = static_cast<std::int16_t>(recordCount);
}

void pressKeys(platform::MemoryKeyboard& keyboard, std::string_view words) {
    namespace scan = platform::scan;
    static const std::map<std::string, Key, std::less<>> named = {
        {"up", Key::extended(scan::Up)},
        {"down", Key::extended(scan::Down)},
        {"left", Key::extended(scan::Left)},
        {"right", Key::extended(scan::Right)},
        {"pgup", Key::extended(scan::PgUp)},
        {"pgdn", Key::extended(scan::PgDn)},
        {"home", Key::extended(scan::Home)},
        {"end", Key::extended(scan::End)},
        {"ins", Key::extended(scan::Ins)},
        {"del", Key::extended(scan::Del)},
        {"enter", Key::character(platform::keys::Enter)},
        {"esc", Key::character(platform::keys::Escape)},
    };
    while (!words.empty()) {
        const auto end = words.find(' ');
        const std::string_view word = words.substr(0, end);
        words = end == std::string_view::npos ? std::string_view{} : words.substr(end + 1);
        if (word.empty()) continue;
        if (const auto k = named.find(word); k != named.end())
            keyboard.press(k->second);
        else if (word.size() >= 2 && word[0] == 'f' &&
                 std::isdigit(static_cast<unsigned char>(word[1])))
            keyboard.press(platform::keys::F(std::stoi(std::string(word.substr(1)))));
        else
            keyboard.type(word);
    }
}

bool runBook(Book& book, Key opening, std::string_view words) {
    pressKeys(book.machine.keyboard, words);
    try {
        browse::openBook(book.program, opening);
        return true;
    } catch (const platform::ScriptEnded&) {
        return false;
    }
}

} // namespace testing_support
