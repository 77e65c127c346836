#include "kit/print_selection.hpp"

#include <algorithm>
#include <array>

namespace kit {

using store::Field;

namespace {

// Only a to z: the old program compared so, and books hold code page 437 letters beyond them.
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

struct Prefix {
    char letter;
    Field field;
    std::size_t keyLength;
};

// An answer that begins with one of these letters and "-" matches that field.
constexpr std::array<Prefix, 5> kPrefixes = {{
    {'A', Field::anniversary, 3},
    {'B', Field::birthday, 3},
    {'H', Field::home_area, 3},
    {'W', Field::work_area, 3},
    {'T', Field::town, 8},
}};

} // namespace

void PrintSelection::take(std::string_view answer, int currentNamePosition, int sortedCount) {
    firstPosition = store::kFirstNamePosition;
    lastPosition = static_cast<std::int16_t>(sortedCount);
    matchKey.clear();
    if (answer == "*") return;
    if (answer.empty()) {
        // Before a name was shown there is no current name: position 0 would read record 1,
        // the heading of the book, and print it as a label.
        const bool shown = currentNamePosition >= 1;
        firstPosition = static_cast<std::int16_t>(shown ? currentNamePosition : 1);
        lastPosition = static_cast<std::int16_t>(shown ? currentNamePosition : 0);
        return;
    }
    if (answer.size() >= 2 && answer[1] == '-') {
        for (const Prefix& prefix : kPrefixes) {
            if (upper(answer[0]) != prefix.letter) continue;
            matchField = prefix.field;
            matchKey = answer.substr(2, prefix.keyLength);
            return;
        }
    }
    matchField = Field::note;
    matchKey = answer;
}

bool PrintSelection::matches(const store::WorkingRecord& name) const {
    if (matchKey.empty() || matchKey == "*") return true;
    const std::string& field = name[matchField];
    return field.size() >= matchKey.size() &&
           std::equal(matchKey.begin(), matchKey.end(), field.begin(),
                      [](char a, char b) { return upper(a) == upper(b); });
}

} // namespace kit
