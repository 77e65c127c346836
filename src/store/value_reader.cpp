#include "store/value_reader.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace store {

ValueReader::ValueReader(std::string_view bytes) : data_(bytes) {
    if (const auto eof = data_.find('\x1a'); eof != std::string_view::npos)
        data_ = data_.substr(0, eof);
}

void ValueReader::skipBlanks() {
    while (pos_ < data_.size() && data_[pos_] == ' ')
        ++pos_;
}

// Consumes what ends a value: a comma, or a line end.
void ValueReader::endValue() {
    if (pos_ >= data_.size()) return;
    if (data_[pos_] == ',') {
        ++pos_;
        return;
    }
    while (pos_ < data_.size() && (data_[pos_] == '\r' || data_[pos_] == '\n'))
        ++pos_;
}

bool ValueReader::atEnd() {
    while (pos_ < data_.size() &&
           (data_[pos_] == ' ' || data_[pos_] == '\r' || data_[pos_] == '\n'))
        ++pos_;
    return pos_ >= data_.size();
}

std::optional<std::string> ValueReader::readText() {
    skipBlanks();
    if (pos_ >= data_.size()) return std::nullopt;
    if (data_[pos_] == '"') {
        const auto close = data_.find('"', pos_ + 1);
        if (close == std::string_view::npos) return std::nullopt;
        std::string text(data_.substr(pos_ + 1, close - pos_ - 1));
        pos_ = close + 1;
        while (pos_ < data_.size() && (data_[pos_] == ' ' || data_[pos_] == '\t'))
            ++pos_;
        endValue();
        return text;
    }
    const auto end = std::min(data_.find_first_of(",\r\n", pos_), data_.size());
    std::string text(data_.substr(pos_, end - pos_));
    pos_ = end;
    endValue();
    return text;
}

// A comma, or one line end: a CR or an LF, after an LF at most one CR, then any LFs.
void ValueReader::endBoundedValue() {
    if (pos_ >= data_.size()) return;
    const char first = data_[pos_];
    if (first == ',') {
        ++pos_;
        return;
    }
    if (first != '\r' && first != '\n') return;
    ++pos_;
    if (first == '\n' && pos_ < data_.size() && data_[pos_] == '\r') ++pos_;
    while (pos_ < data_.size() && data_[pos_] == '\n')
        ++pos_;
}

std::optional<std::string> ValueReader::readBoundedText() {
    skipBlanks();
    if (pos_ >= data_.size()) return std::nullopt;
    const bool quoted = data_[pos_] == '"';
    if (quoted) ++pos_;
    const std::string_view ends = quoted ? std::string_view("\"") : std::string_view(",\r\n");
    const auto end = std::min(data_.find_first_of(ends, pos_), data_.size());
    const std::size_t length = std::min(end - pos_, kMaxTextLength);
    std::string text(data_.substr(pos_, length));
    pos_ += length;
    if (pos_ < end) return text; // too long: the rest is the next value
    if (quoted && pos_ < data_.size()) {
        ++pos_; // the closing quote
        while (pos_ < data_.size() && (data_[pos_] == ' ' || data_[pos_] == '\t'))
            ++pos_;
    }
    endBoundedValue();
    return text;
}

std::optional<std::int16_t> ValueReader::readNumber() {
    skipBlanks();
    if (pos_ >= data_.size()) return std::nullopt;
    const auto end = std::min(data_.find_first_of(", \r\n", pos_), data_.size());
    const std::string text(data_.substr(pos_, end - pos_));
    pos_ = end;
    skipBlanks();
    endValue();
    if (text.empty()) return std::nullopt;
    char* stop = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &stop);
    if (*stop != '\0' || errno != 0 || !std::isfinite(value)) return std::nullopt;
    // To the nearest integer, a half to the even one, as the old program's reader rounded.
    // Adding and taking away 2^52 rounds so in the default rounding mode; larger values are
    // integers already (and out of range).
    constexpr double kTwo52 = 4503599627370496.0;
    const double rounded = std::fabs(value) >= kTwo52 ? value
                           : value >= 0               ? (value + kTwo52) - kTwo52
                                                      : (value - kTwo52) + kTwo52;
    if (rounded < INT16_MIN || rounded > INT16_MAX) return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

} // namespace store
