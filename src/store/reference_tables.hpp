#pragma once

#include "shell/colour_scheme.hpp"
#include "store/address_record.hpp"

#include <array>
#include <cstdint>
#include <string_view>

namespace store {

// The built-in tables: constant data, never read from or written to a file.

extern const shell::ColourScheme defaultColours;

constexpr int kCoverLineCount = 18;
extern const std::array<std::string_view, kCoverLineCount> CoverText;

struct FieldPlace {
    int row;
    int column;
    int width;
    std::string_view caption;
};
extern const std::array<FieldPlace, kFieldCount> FieldLayout;

struct Month {
    std::string_view name, flower, birthstone, zodiacSign, zodiacDates;
};
extern const std::array<Month, 12> MonthTable;

extern const std::array<std::string_view, 24> GiftTable; // entries 1-24 at indexes 0-23

// Where the browse page stands; its values belong to the book browser.
struct BrowseState {
    std::int16_t pageTop = 1;
    std::int16_t pointedPosition = 1;
    int pointerRow = 6;
    int pointerColumn = 2;
    int previousPointerRow = 6;
    int previousPointerColumn = 2;
    std::int16_t currentNamePosition = 0;
};
constexpr BrowseState kInitialBrowseState{};
constexpr int kLeftListColumn = 3;
constexpr int kRightListColumn = 43;

// Typing mode of the form editor and the letter editor, shared by both for the whole run.
enum class TypingMode { insert, typeOver };
constexpr TypingMode kInitialTypingMode = TypingMode::insert;
constexpr std::string_view kInsertLabel = "Insert   ";
constexpr std::string_view kTypeOverLabel = "Type over";
constexpr std::string_view typingModeLabel(TypingMode m) {
    return m == TypingMode::insert ? kInsertLabel : kTypeOverLabel;
}
constexpr TypingMode otherTypingMode(TypingMode m) {
    return m == TypingMode::insert ? TypingMode::typeOver : TypingMode::insert;
}

} // namespace store
