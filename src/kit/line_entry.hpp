#pragma once

#include "kit/screen_kit.hpp"

#include <string>
#include <string_view>

namespace kit {

// The one-line text entry field: a prompt, a field of `width` blanks between colons, typed text
// in the highlight colours. Ends with Enter, or by itself when the field is full.
struct LineEntry {
    std::string_view prompt;
    int width;
    int column;
    int row;
    bool asciiOnly = false; // for a file name: no letters with marks
    std::string text{};     // what has been typed, also when run ends by a throw

    std::string run(ScreenKit& screen);
};

} // namespace kit
