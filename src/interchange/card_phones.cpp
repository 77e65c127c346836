#include "interchange/card_phones.hpp"

namespace interchange {

PhoneChoice choosePhones(const std::vector<CardPhone>& phones, bool cardHasNote) {
    PhoneChoice choice;
    std::vector<bool> taken(phones.size()), wanted(phones.size()), whole(phones.size());
    // Whether each fits is asked again at every choice: told once.
    for (std::size_t i = 0; i < phones.size(); ++i)
        whole[i] = fitsTheBook(phones[i].phone);
    const auto choose = [&](bool mustFit, auto fits) -> std::optional<std::size_t> {
        std::optional<std::size_t> found;
        for (std::size_t i = 0; i < phones.size(); ++i) {
            const CardPhone& p = phones[i];
            if (!taken[i] && !p.noCall && (!mustFit || whole[i]) && fits(p) &&
                (!found || (p.preferred && !phones[*found].preferred)))
                found = i;
        }
        if (found) taken[*found] = true;
        return found;
    };
    const auto home = [](const CardPhone& p) { return p.home; };
    const auto work = [](const CardPhone& p) { return p.work; };
    const auto other = [](const CardPhone& p) { return !p.work; };
    for (const bool mustFit : {false, true}) {
        taken.assign(phones.size(), false);
        auto h = choose(mustFit, home);
        const auto w = choose(mustFit, work);
        if (!h) h = choose(mustFit, other);
        if (mustFit) {
            choice.home = h;
            choice.work = w;
        } else {
            for (const auto p : {h, w})
                if (p) wanted[*p] = true;
        }
    }
    for (std::size_t i = 0; i < phones.size() && !cardHasNote && !choice.inNote; ++i) {
        const CardPhone& p = phones[i];
        if (!wanted[i] || taken[i] || whole[i]) continue;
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
        } else if (wanted[i] && !whole[i]) {
            choice.notes.push_back("telephone " + p.value +
                                   " is too long for the telephone fields: left out");
        } else {
            choice.notes.push_back("telephone " + p.value + " left out");
        }
    }
    return choice;
}

} // namespace interchange
