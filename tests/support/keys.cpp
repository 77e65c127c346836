/*
 * Builds keystroke scripts from text and single keys, joins and repeats them, prints them readably
 * and hands them to the in-memory keyboard in order.
 */
#include "support/keys.hpp"

#include <map>

namespace testing_support {

Keys::Keys(std::string_view text) {
    // Reading the text as unsigned bytes keeps values above 127 from turning negative.
    for (unsigned char c : text)
        list.push_back(platform::Key::character(c));
}

Keys operator+(Keys a, const Keys& b) {
    a.list.insert(a.list.end(), b.list.begin(), b.list.end());
    return a;
}

// A count of 0 or less gives an empty script.
Keys operator*(Keys a, int times) {
    Keys all;
    for (int i = 0; i < times; ++i)
        all = all + a;
    return all;
}

std::ostream& operator<<(std::ostream& out, const Keys& keys) {
    namespace scan = platform::scan;
    static const std::map<unsigned char, const char*> names = {
        {scan::Up, "Up"},       {scan::Down, "Down"},        {scan::Left, "Left"},
        {scan::Right, "Right"}, {scan::PgUp, "PgUp"},        {scan::PgDn, "PgDn"},
        {scan::Home, "Home"},   {scan::End, "End"},          {scan::Ins, "Ins"},
        {scan::Del, "Del"},     {scan::CtrlEnd, "Ctrl+End"},
    };
    bool inText = false;
    // Closes an open quote before a named key, so that Down, "S", "m", Enter, F10 prints as ` Down
    // "Sm" Enter F10`.
    const auto endText = [&] {
        if (inText) out << '"';
        inText = false;
    };
    for (const platform::Key key : keys.list) {
        if (!key.isExtended() && key.ch >= 32 && key.ch < 127) {
            if (!inText) out << " \"";
            inText = true;
            out << key.ch;
            continue;
        }
        endText();
        if (key.is(platform::keys::Enter))
            out << " Enter";
        else if (!key.isExtended())
            out << " #" << int(key.ch);
        else if (key.scan >= scan::F1 && key.scan <= scan::F10)
            out << " F" << key.scan - scan::F1 + 1;
        else if (const auto name = names.find(key.scan); name != names.end())
            out << ' ' << name->second;
        else
            out << " 0/" << int(key.scan);
    }
    // A script that ends in text still has its quote open here.
    endText();
    return out;
}

void press(platform::MemoryKeyboard& keyboard, const Keys& keys) {
    for (const platform::Key key : keys.list)
        keyboard.press(key);
}

} // namespace testing_support
