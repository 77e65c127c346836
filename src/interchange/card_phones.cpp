#include "interchange/card_phones.hpp"

namespace interchange {

PhoneChoice choosePhones(const std::vector<CardPhone>& phones, bool cardHasNote) {
    PhoneChoice choice;
    std::vector<bool> taken(phones.size()), wanted(phones.size());
    const auto choose = [&](bool whole, auto fits) -> std::optional<std::size_t> {
        std::optional<std::size_t> found;
        for (std::size_t i = 0; i < phones.size(); ++i) {
            const CardPhone& p = phones[i];
            if (!taken[i] && !p.noCall && (!whole || fitsTheBook(p.phone)) && fits(p) &&
                (!found || (p.preferred && !phones[*found].preferred)))
                found = i;
        }
        if (found) taken[*found] = true;
        return found;
    };
    const auto home = [](const CardPhone& p) { return p.home; };
    const auto work = [](const CardPhone& p) { return p.work; };
    const auto other = [](const CardPhone& p) { return !p.work; };
    for (const bool whole : {false, true}) {
        taken.assign(phones.size(), false);
        auto h = choose(whole, home);
        const auto w = choose(whole, work);
        if (!h) h = choose(whole, other);
        if (whole) {
            choice.home = h;
            choice.work = w;
        } else {
            for (const auto p : {h, w})
                if (p) wanted[*p] = true;
        }
    }
    for (std::size_t i = 0; i < phones.size() && !cardHasNote && !choice.inNote; ++i) {
        const CardPhone& p = phones[i];
        if (!wanted[i] || taken[i] || fitsTheBook(p.phone)) continue;
        const std::string kind = p.work ? "Work" : p.home ? "Home" : p.cell ? "Cell" : "Tel.";
        const std::string kept = kind + ": " + p.value;
        if (!fitsField(kept, store::Field::note)) continue;
        choice.inNote = i;
        choice.noteText = kept;
    }
    for (std::size_t i = 0; i < phones.size(); ++i) {
        if (taken[i]) continue;
        const CardPhone& p = phones[i];
        if (choice.inNote == i) {
            choice.notes.push_back("telephone " + p.value +
                                   " is too long for the telephone fields: written in the note");
        } else if (wanted[i] && !fitsTheBook(p.phone)) {
            choice.notes.push_back("telephone " + p.value +
                                   " is too long for the telephone fields: left out");
        } else {
            choice.notes.push_back("telephone " + p.value + " left out");
        }
    }
    return choice;
}

} // namespace interchange
