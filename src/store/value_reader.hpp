#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace store {

// Reads comma-separated values the way the old program's data files were read: quoted or bare
// texts, numbers rounded to integers, a Ctrl-Z as the end of the data.
class ValueReader {
public:
    explicit ValueReader(std::string_view bytes);

    bool atEnd(); // nothing but blanks and line ends left
    // Both return nothing when the data has ended.
    std::optional<std::string> readText();
    // Also nothing when the value is not a number of the 16-bit range.
    std::optional<std::int16_t> readNumber();
    // A text by the stricter rules the old program read letters with: at most kMaxTextLength
    // characters, the next one starting the next value, and only one line end consumed after it,
    // so that an empty line is an empty value. Nothing when the data has ended.
    std::optional<std::string> readBoundedText();

    static constexpr std::size_t kMaxTextLength = 255;

private:
    void skipBlanks();
    void endValue();
    void endBoundedValue();

    std::string_view data_;
    std::size_t pos_ = 0;
};

} // namespace store
