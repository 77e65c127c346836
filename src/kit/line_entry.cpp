/*
 * Draws a prompt and its field, then loops on keys until Enter or until the field is full. An
 * accepted key changes the text first, which is then printed again from the start of the field.
 */
#include "kit/line_entry.hpp"

namespace kit {

std::string LineEntry::run(ScreenKit& screen) {
    text.clear();
    screen.drawHeader();
    screen.selectColours(ColourSlot::instruction);
    screen.print(row, column, std::string(prompt) + ":" + std::string(width, ' ') + ":");
    const int typing = column + static_cast<int>(prompt.size()) + 1;
    for (;;) {
        const platform::Key key = screen.nextKey();
        if (key.is(13)) return text;
        if (asciiOnly ? key.isAsciiText() : key.isText()) {
            text += static_cast<char>(key.ch);
            screen.selectColours(ColourSlot::highlight);
            screen.print(row, typing, text);
            if (static_cast<int>(text.size()) == width) return text;
        } else if (key.is(8) && !text.empty()) {
            text.pop_back();
            screen.selectColours(ColourSlot::highlight);
            screen.print(row, typing, text);
            screen.selectColours(ColourSlot::instruction);
            // Printing the shorter text leaves the removed character on the screen, so its cell is
            // blanked.
            screen.print(row, typing + static_cast<int>(text.size()), " ");
        }
    }
}

} // namespace kit
