/*
 * Shares a card's numbers between the home and work fields and accounts for the rest. The choice
 * runs twice over one list of states: the first round ignores length and records which numbers are
 * wanted, the second takes only numbers that fit and gives the result. A wanted number that is too
 * long may then go in the note, and each number not taken gets a line in `notes`.
 */
#include "interchange/card_phones.hpp"

#include <array>

namespace interchange {

PhoneChoice choosePhones(const std::vector<CardPhone>& phones, bool cardHasNote) {
    PhoneChoice choice;
    // What is known of each number, in one list: whether it is taken in this round, wanted in the
    // first, and fits the fields (told once, not at every choice).
    struct State {
        bool taken = false, wanted = false, whole = false;
    };
    // A card's few numbers have their states on the stack; more have a list of their own.
    constexpr std::size_t kFew = 8;
    std::array<State, kFew> few{};
    std::vector<State> many(phones.size() > kFew ? phones.size() : 0);
    State* const state = phones.size() > kFew ? many.data() : few.data();
    for (std::size_t i = 0; i < phones.size(); ++i)
        state[i].whole = fitsTheBook(phones[i].phone);
    const auto choose = [&](bool mustFit, auto fits) -> std::optional<std::size_t> {
        std::optional<std::size_t> found;
        for (std::size_t i = 0; i < phones.size(); ++i) {
            const CardPhone& p = phones[i];
            // The first match stands until a preferred one replaces it; of two preferred, the
            // earlier stays.
            if (!state[i].taken && !p.noCall && (!mustFit || state[i].whole) && fits(p) &&
                (!found || (p.preferred && !phones[*found].preferred)))
                found = i;
        }
        // Marked at once, so a number that is both home and work fills one field, not two.
        if (found) state[*found].taken = true;
        return found;
    };
    const auto home = [](const CardPhone& p) { return p.home; };
    const auto work = [](const CardPhone& p) { return p.work; };
    const auto other = [](const CardPhone& p) { return !p.work; };
    // The fitting round must come last, as the loops below read its marks. With a long home number
    // A and a fitting home number B, the first round wants A and the second takes B.
    for (const bool mustFit : {false, true}) {
        for (std::size_t i = 0; i < phones.size(); ++i)
            state[i].taken = false;
        auto h = choose(mustFit, home);
        const auto w = choose(mustFit, work);
        if (!h) h = choose(mustFit, other);
        if (mustFit) {
            choice.home = h;
            choice.work = w;
        } else {
            for (const auto p : {h, w})
                if (p) state[*p].wanted = true;
        }
    }
    for (std::size_t i = 0; i < phones.size() && !cardHasNote && !choice.inNote; ++i) {
        const CardPhone& p = phones[i];
        if (!state[i].wanted || state[i].taken || state[i].whole) continue;
        const std::string kind = p.work ? "Work" : p.home ? "Home" : p.cell ? "Cell" : "Tel.";
        const std::string kept = kind + ": " + p.value;
        // A text too long even for the note is passed over, and the next wanted number is tried.
        if (!fitsField(kept, store::Field::note)) continue;
        choice.inNote = i;
        choice.noteText = kept;
    }
    for (std::size_t i = 0; i < phones.size(); ++i) {
        if (state[i].taken) continue;
        const CardPhone& p = phones[i];
        // An empty `inNote` equals no index.
        if (choice.inNote == i) {
            choice.notes.push_back("telephone " + p.value +
                                   " is too long for the telephone fields: written in the note");
        } else if (state[i].wanted && !state[i].whole) {
            choice.notes.push_back("telephone " + p.value +
                                   " is too long for the telephone fields: left out");
        } else {
            choice.notes.push_back("telephone " + p.value + " left out");
        }
    }
    return choice;
}

} // namespace interchange
