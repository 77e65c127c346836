#pragma once

#include "interchange/card_values.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace interchange {

// The kinds of number of 2.1 and 4.0 that are no one's home or office telephone: a fax, a pager,
// a modem, a car phone and the like. A cell phone that also takes video or messages is still one.
inline constexpr std::array<std::string_view, 9> kNoCallKinds = {
    "fax", "pager", "modem", "car", "bbs", "isdn", "video", "msg", "textphone"};

// One telephone number of a card, with the kinds the card gives it.
struct CardPhone {
    std::size_t line;  // of the card's lines
    std::string value; // as the card writes it
    Phone phone;
    bool home, work, cell, noCall, preferred;
};

// The numbers the book takes of a card's, by their index in `phones`, and what is told of the
// others.
struct PhoneChoice {
    std::optional<std::size_t> home, work;
    std::optional<std::size_t> inNote; // a number too long for the fields, kept in the note
    std::string noteText;              // "Home: +44 20 7946 0958"
    std::vector<std::string> notes;
};

// The preferred (else the first) home and work numbers that fit the telephone fields; a cell
// phone, or a number of no kind, is the home number of a card that has none; a number cut to the
// fields would be another number, so the wanted ones that do not fit make way for the next that
// do, and the first of them goes in the note of a card without one.
PhoneChoice choosePhones(const std::vector<CardPhone>& phones, bool cardHasNote);

} // namespace interchange
