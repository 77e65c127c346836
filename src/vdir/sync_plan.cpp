#include "vdir/sync_plan.hpp"

#include "interchange/card_groups.hpp"
#include "interchange/card_update.hpp"
#include "interchange/field_names.hpp"
#include "interchange/import_plan.hpp"
#include "interchange/malformed_input.hpp"
#include "interchange/source_name.hpp"
#include "interchange/vcard.hpp"
#include "platform/code_page/code_page_text.hpp"
#include "platform/run_failure.hpp"
#include "platform/terminal_text.hpp"
#include "store/sort_index.hpp"
#include "vdir/record_card.hpp"
#include "vdir/sync_groups.hpp"

#include <algorithm>
#include <deque>
#include <map>
#include <set>

namespace vdir {

using store::Field;

namespace {

std::uint64_t recordHash(const store::AddressRecord& record) {
    return contentHash({record.bytes.data(), record.bytes.size()});
}

std::string nameOf(std::string_view family, std::string_view first) {
    return family.empty()  ? std::string(first)
           : first.empty() ? std::string(family)
                           : std::string(family) + ", " + std::string(first);
}

// "Lee, Ann", as the book shows the name; "record 17" for one without a name.
std::string whoIs(const store::AddressRecord& record, int n) {
    const std::string who = nameOf(
        platform::utf8FromCodePage(store::trimTrailingBlanks(record.field(Field::family_name))),
        platform::utf8FromCodePage(store::trimTrailingBlanks(record.field(Field::first_name))));
    return who.empty() ? "record " + std::to_string(n) : who;
}

// A card of the folder read whole.
struct ReadCard {
    std::string text;
    interchange::CardLines lines;
    interchange::SourceName name;
    interchange::FittedName fitted;

    // Its lines are views into its text, which stays where it is.
    ReadCard(const ReadCard&) = delete;
    ReadCard& operator=(const ReadCard&) = delete;
    explicit ReadCard(std::string read) : text(std::move(read)) {
        interchange::CardFile file = interchange::readCardFile(text);
        if (!file.skipped.empty()) throw interchange::MalformedInput(file.skipped.front());
        if (file.cards.size() != 1)
            throw interchange::MalformedInput(file.cards.empty() ? 1 : file.cards[1].line,
                                              file.cards.empty() ? "no card here"
                                                                 : "a second card");
        lines = std::move(file.cards.front());
        name = interchange::readVcard(lines);
        fitted = interchange::fitName(name);
    }
};

// What the plan keeps of each card while it reads the folder one card at a time: enough to match
// it with a name and to tell whether it changed. A card the sync writes into or takes is read
// again (Planner::load): a folder of thousands of cards is never held whole.
struct Card {
    const FolderCard* source;
    std::uint64_t uid;         // the hash of its UID
    std::uint64_t hash;        // of its text
    std::uint64_t fitted;      // of the record it fits to
    std::deque<int>* sameName; // the unsynced names of its name and home telephone
    bool hasUid;
    bool empty;           // it fits nothing the book can keep
    bool groupCard;       // a group of cards, no name
    bool claimed = false; // the card of a name, or left out
    std::vector<std::string> groups = {};

    const std::string& file() const { return source->file; }
};

// "Łukasiewicz, Zofia (phone-1.vcf)", as the card writes the name.
std::string who(const Card& card, const ReadCard& read) {
    const std::string named = nameOf(read.name[Field::family_name], read.name[Field::first_name]);
    return (named.empty() ? "(no name)" : named) + " (" + card.file() + ")";
}

class Planner {
public:
    Planner(const std::vector<store::AddressRecord>& records, const Folder& folder,
            const SyncState& last)
        : records_(records), folder_(folder), last_(last), choice_(last.groups) {
        plan_.state.book = last.book;
        plan_.state.folder = last.folder;
        plan_.state.groups = last.groups;
    }

    SyncPlan run() {
        std::vector<int> unsynced;
        // Records 1 and 2 head the book and hold its owner: they are no names to sync.
        for (int n = store::kFirstNamePosition; n <= count(); ++n)
            if (!last_.names.contains(n)) unsynced.push_back(n);
        for (int n : unsynced)
            if (const auto key = interchange::nameKey(record(n)); interchange::isNamed(key))
                byName_[key].push_back(n);
        readCards();
        for (const auto& [n, known] : last_.names)
            if (n > store::kReservedRecords && n <= count()) syncKnown(n, known);
        linkOrWrite(unsynced);
        addNewCards();
        // A copy is on the disk before the card it keeps is written over.
        plan_.cards.insert(plan_.cards.begin(), copies_.begin(), copies_.end());
        plan_.copies = copies_.size();
        findStrays();
        plan_.stateChanged = plan_.state != last_;
        return std::move(plan_);
    }

private:
    int count() const { return static_cast<int>(records_.size()); }
    const store::AddressRecord& record(int n) const { return records_[n - 1]; }

    // Names and file names come from the folder: a control character (an escape sequence to the
    // terminal) is told as ?.
    void note(const std::string& text) { plan_.notes.push_back(platform::terminalText(text)); }

    void readCards() {
        cards_.reserve(folder_.cards.size());
        // A group card may come after its members.
        interchange::GroupIndex groupIndex;
        std::vector<interchange::CardGroups> groupsOf; // of each of cards_
        for (const FolderCard& file : folder_.cards) {
            try {
                const ReadCard read(folder_.read(file.file));
                interchange::CardGroups groups = interchange::readCardGroups(read.lines);
                const bool groupCard = groups.group.has_value();
                if (groupCard) groupIndex.addGroupCard(groups);
                const auto sameName = byName_.find(interchange::nameKey(read.fitted.record));
                const std::string uid = cardUid(read.lines);
                cards_.push_back(
                    {&file, contentHash(uid), contentHash(read.text),
                     recordHash(read.fitted.record),
                     groupCard || sameName == byName_.end() ? nullptr : &sameName->second,
                     !uid.empty(), read.fitted.record.bytes == store::AddressRecord{}.bytes,
                     groupCard});
                groupsOf.push_back(std::move(groups));
            } catch (const platform::RunFailure& failure) {
                leaveUnread(file, failure.what());
            } catch (const interchange::MalformedInput& malformed) {
                leaveUnread(file, malformed.what());
            }
        }
        for (std::size_t i = 0; i < cards_.size(); ++i)
            cards_[i].groups = groupIndex.groupsOf(groupsOf[i]);
        for (Card& card : cards_) {
            if (card.hasUid) {
                byUid_.push_back(&card);
            } else {
                byFile_[card.file()] = &card;
            }
        }
        // Two files of one UID: the one the last sync knew, else the first, is the card.
        std::map<std::uint64_t, std::string_view> knownFile;
        for (const auto& [n, name] : last_.names)
            if (!name.uid.empty()) knownFile[contentHash(name.uid)] = name.file;
        const auto byHash = [](const Card* a, const Card* b) { return a->uid < b->uid; };
        std::stable_sort(byUid_.begin(), byUid_.end(), byHash);
        for (auto one = byUid_.begin(); one != byUid_.end();) {
            const auto end = std::upper_bound(one, byUid_.end(), *one, byHash);
            const auto known = knownFile.find((*one)->uid);
            const auto chosen =
                known == knownFile.end() ? one : std::find_if(one, end, [&](const Card* c) {
                    return c->file() == known->second;
                });
            if (chosen != end) std::iter_swap(one, chosen);
            one = end;
        }
        // Told in the order of the files.
        for (Card& card : cards_)
            if (const Card* chosen = byUid(card.uid); card.hasUid && chosen != &card)
                leaveOutTwin(card, *chosen);
        byUid_.erase(std::unique(byUid_.begin(), byUid_.end(),
                                 [](const Card* a, const Card* b) { return a->uid == b->uid; }),
                     byUid_.end());
    }

    // The card of the UID whose hash is `uid`, or nullptr.
    Card* byUid(std::uint64_t uid) const {
        const auto found =
            std::lower_bound(byUid_.begin(), byUid_.end(), uid,
                             [](const Card* c, std::uint64_t u) { return c->uid < u; });
        return found != byUid_.end() && (*found)->uid == uid ? *found : nullptr;
    }

    // The card read again, whole, as it was read first.
    ReadCard load(const Card& card) const {
        std::string text = folder_.read(card.file());
        if (contentHash(text) != card.hash)
            throw platform::RunFailure(card.file() +
                                       " changed while its sync was worked out: nothing was "
                                       "written; sync again");
        return ReadCard(std::move(text));
    }

    void leaveUnread(const FolderCard& file, const std::string& why) {
        ++plan_.counts.unreadable;
        unreadable_.insert(file.file);
        note(file.file + ": cannot be read (" + why + "): left as it is");
    }

    void leaveOutTwin(Card& twin, const Card& card) {
        twin.claimed = true;
        ++plan_.counts.unreadable;
        note(twin.file() + ": has the UID of " + card.file() + ": left as it is");
    }

    Card* cardOf(const CardState& known) {
        Card* card = nullptr;
        if (!known.uid.empty()) {
            card = byUid(contentHash(known.uid));
        } else if (const auto found = byFile_.find(known.file); found != byFile_.end()) {
            card = found->second;
        }
        return card && !card->claimed ? card : nullptr;
    }

    bool taken(const std::string& name) const {
        return written_.contains(name) || folder_.others.contains(name) ||
               std::ranges::binary_search(folder_.cards, name, {}, &FolderCard::file);
    }

    // A file name no file of the folder has, nor one this sync writes.
    std::string freeName(const std::string& stem, std::string_view extension) {
        std::string name = stem + std::string(extension);
        for (int k = 2; taken(name); ++k)
            name = stem + "-" + std::to_string(k) + std::string(extension);
        written_.insert(name);
        return name;
    }

    // What the state keeps of a name and its card as they agree.
    CardState agreement(std::string uid, std::string file, std::uint64_t card,
                        const store::AddressRecord& agreed) const {
        return {std::move(uid), std::move(file), recordHash(agreed), card, false, agreed.bytes};
    }

    // Writes the card of name n into `file`; returns what the state keeps of it.
    CardState writeCard(int n, std::string uid, const std::string& file) {
        if (uid.empty()) uid = bookUid(plan_.state.book, n);
        const std::string text = recordCard(record(n), uid);
        plan_.cards.push_back({file, text});
        ++plan_.counts.written;
        return agreement(uid, file, contentHash(text), record(n));
    }

    // Writes the fields in which name n differs from `before` into its card, of `uid`.
    CardState writeOver(int n, const Card& card, const std::string& uid, const ReadCard& read,
                        const store::AddressRecord& before) {
        if (card.source->link) {
            // A link may lead out of the folder, to any file of the user's. The state keeps the
            // card as it is, so the next sync does not take the name back from it.
            note(card.file() + ": a symbolic link, read but never written through: " +
                 whoIs(record(n), n) + " as the book has it is not written to it");
            return {uid, card.file(), recordHash(record(n)), card.hash, false, {}};
        }
        const interchange::CardUpdate update =
            interchange::updateCard(read.lines, before, record(n));
        std::string fields;
        for (std::size_t i = 0; i < update.changed.size(); ++i)
            fields += (i == 0                           ? ""
                       : i + 1 == update.changed.size() ? " and "
                                                        : ", ") +
                      std::string(interchange::fieldName(update.changed[i]));
        note(whoIs(record(n), n) + ": " + fields + " written to its card " + card.file());
        plan_.cards.push_back({card.file(), update.text});
        ++plan_.counts.written;
        return agreement(uid, card.file(), contentHash(update.text), record(n));
    }

    // Both sides changed, and differently: the book's version stays, field by field, and the
    // folder's is kept.
    CardState keepTheBooks(int n, const Card& card, const std::string& uid, const ReadCard& read) {
        const std::string copy = freeName(card.file(), ".conflict");
        copies_.push_back({copy, read.text});
        ++plan_.counts.conflicts;
        note(whoIs(record(n), n) + ": changed in the book and in the folder: the book's version " +
             "stays, and the folder's is kept in " + copy);
        return writeOver(n, card, uid, read, read.fitted.record);
    }

    // The name takes what its card says, as the edit form would.
    void takeCard(int n, const ReadCard& read) {
        plan_.changes.push_back({n, read.fitted.record});
        ++plan_.counts.changed;
        note(whoIs(record(n), n) + ": its card changed: the name changes in the book" +
             (whoIs(read.fitted.record, n) != whoIs(record(n), n)
                  ? " (to " + whoIs(read.fitted.record, n) + ")"
                  : ""));
        tellFitting(read, whoIs(read.fitted.record, n));
    }

    // What fitting the card to the record changed, as an import tells it.
    void tellFitting(const ReadCard& card, const std::string& who) {
        for (const std::string& remark : card.name.notes)
            note(who + ": " + remark);
        for (Field f : card.fitted.cut)
            note(who + ": " + std::string(interchange::fieldName(f)) + " cut to " +
                 std::to_string(store::fieldWidth(store::fieldNumber(f))) + " characters");
        for (Field f : card.fitted.replaced)
            note(
                who + ": " + std::string(interchange::fieldName(f)) + " written as \"" +
                platform::utf8FromCodePage(store::trimTrailingBlanks(card.fitted.record.field(f))) +
                "\"");
        plan_.counts.cutValues += static_cast<int>(card.fitted.cut.size());
        plan_.counts.replacedCharacters += card.fitted.replacedCharacters;
    }

    void syncKnown(int n, const CardState& known) {
        const std::uint64_t now = recordHash(record(n));
        const bool bookChanged = now != known.record;
        Card* card = cardOf(known);
        CardState& next = plan_.state.names[n];
        next = known;
        if (!next.agreed && !bookChanged) next.agreed = record(n).bytes;
        if (!card) {
            // An unreadable card is the phone's as much as a readable one: it waits.
            if (unreadable_.contains(known.file)) return;
            if (!bookChanged) {
                if (!known.deleted) {
                    ++plan_.counts.deleted;
                    note(whoIs(record(n), n) + ": its card was deleted from the folder: the " +
                         "name stays in the book, and its card comes back when the name changes");
                }
                next.deleted = true;
                return;
            }
            note(whoIs(record(n), n) + ": changed in the book since its card was deleted from " +
                 "the folder: the card is written again");
            const bool free = !taken(known.file);
            if (free) written_.insert(known.file);
            next = writeCard(n, known.uid,
                             free ? known.file : freeName(bookUid(plan_.state.book, n), ".vcf"));
            return;
        }
        card->claimed = true;
        next.file = card->file();
        next.deleted = false;
        if (!choice_.all()) {
            if (choice_.takes(card->groups)) {
                plan_.state.inside.insert(n);
            } else if (last_.inside.contains(n)) {
                note(leftNote(whoIs(record(n), n), last_.groups));
            }
        }
        const bool cardUnchanged = card->hash == known.card && !known.deleted;
        // What the book cannot hold (an e-mail address) may change alone: the name has not.
        const bool cardChanged = !cardUnchanged && card->fitted != known.record;
        if (!bookChanged && !cardChanged) {
            next.card = card->hash;
            return;
        }
        const ReadCard read = load(*card);
        const store::AddressRecord& fitted = read.fitted.record;
        // The fields the book changed since the card last agreed with it (a state of version 1
        // knows only that the card did not change: it agreed as it reads).
        store::AddressRecord agreed = fitted;
        if (known.agreed) agreed.bytes = *known.agreed;
        if (!cardChanged) {
            next = writeOver(n, *card, known.uid, read, agreed);
        } else if (!bookChanged) {
            takeCard(n, read);
            next = agreement(known.uid, card->file(), card->hash, fitted);
        } else if (fitted.bytes == record(n).bytes) {
            next = agreement(known.uid, card->file(), card->hash, record(n));
        } else {
            next = keepTheBooks(n, *card, known.uid, read);
        }
    }

    // A name and a card of `uid` that no sync has seen together: alike, they are one; else the
    // book's.
    void link(int n, Card& card, const std::string& uid) {
        card.claimed = true;
        if (card.fitted == recordHash(record(n))) {
            ++plan_.counts.found;
            plan_.state.names[n] = agreement(uid, card.file(), card.hash, record(n));
        } else {
            plan_.state.names[n] = keepTheBooks(n, card, uid, load(card));
        }
    }

    // Names no sync has seen yet: on a first sync (or after a sync into another folder) the folder
    // may hold their cards already, under the book's UIDs or as the cards the names were imported
    // from. The others are written.
    void linkOrWrite(const std::vector<int>& unsynced) {
        std::set<int> linked;
        for (int n : unsynced) {
            const std::string uid = bookUid(plan_.state.book, n);
            if (Card* card = byUid(contentHash(uid)); card && !card->claimed) {
                link(n, *card, uid);
                linked.insert(n);
            }
        }
        for (auto& [key, names] : byName_)
            std::erase_if(names, [&](int n) { return linked.contains(n); });
        for (Card& card : cards_) {
            if (card.claimed || !card.sameName || card.sameName->empty()) continue;
            const int n = card.sameName->front();
            card.sameName->pop_front();
            link(n, card, cardUid(load(card).lines));
            linked.insert(n);
        }
        for (int n : unsynced)
            if (!linked.contains(n))
                plan_.state.names[n] =
                    writeCard(n, "", freeName(bookUid(plan_.state.book, n), ".vcf"));
    }

    // A sync stopped while it wrote its cards leaves their temporaries (store::temporaryFor): the
    // next one may write other cards (a first sync makes a new identity) and never reach them.
    void findStrays() {
        const auto isHex = [](std::string_view s) {
            return s.size() == 16 && s.find_first_not_of("0123456789abcdef") == s.npos;
        };
        for (const std::string& name : folder_.others) {
            const std::string_view n = name;
            if (!n.starts_with('.') || !n.ends_with(".new")) continue;
            const std::string_view stem = n.substr(1, n.size() - 5);
            if (stem.ends_with(".vcf") || stem.ends_with(".conflict") ||
                (stem.starts_with("kardello-") && isHex(stem.substr(9))))
                plan_.strays.push_back(name);
        }
    }

    void addNewCards() {
        std::vector<const Card*> newCards;
        bool grouped = false;
        for (const Card& card : cards_) {
            if (card.groupCard) continue;
            plan_.groups.count(card.groups, card.claimed);
            grouped = grouped || !card.groups.empty();
            if (card.claimed) continue;
            if (!card.empty) {
                if (choice_.takes(card.groups)) {
                    newCards.push_back(&card);
                } else {
                    ++plan_.counts.outsideGroups;
                }
                continue;
            }
            plan_.state.passedOver[card.file()] = card.hash;
            const auto told = last_.passedOver.find(card.file());
            if (told == last_.passedOver.end() || told->second != card.hash)
                note(card.file() + ": holds nothing the book can keep (a name, an address, a " +
                     "telephone, a date or a note): passed over");
        }
        const int room = store::kMaxRecords - std::max(count(), store::kReservedRecords);
        plan_.room = room;
        if (static_cast<int>(newCards.size()) > room) {
            plan_.counts.waiting = static_cast<int>(newCards.size());
            note(noRoomNote(newCards.size(), room, last_.groups, grouped));
            return;
        }
        plan_.firstAdded = std::max(count(), store::kReservedRecords) + 1;
        int n = plan_.firstAdded;
        for (const Card* card : newCards) {
            const ReadCard read = load(*card);
            plan_.additions.push_back(read.fitted.record);
            ++plan_.counts.added;
            note(who(*card, read) + ": new in the folder: added to the book");
            tellFitting(read, who(*card, read));
            plan_.state.names[n] =
                agreement(cardUid(read.lines), card->file(), card->hash, read.fitted.record);
            if (!choice_.all()) plan_.state.inside.insert(n);
            ++n;
        }
    }

    const std::vector<store::AddressRecord>& records_;
    const Folder& folder_;
    const SyncState& last_;
    const interchange::GroupChoice choice_; // of the new cards to take
    SyncPlan plan_;
    std::vector<CardWrite> copies_;                          // of the cards that lost a conflict
    std::map<interchange::NameKey, std::deque<int>> byName_; // the names no sync has seen yet
    std::vector<Card> cards_;
    std::vector<Card*> byUid_;                 // by the hash of the UID, the card of each UID first
    std::map<std::string_view, Card*> byFile_; // cards without a UID
    std::set<std::string> unreadable_;
    std::set<std::string> written_; // file names this sync writes that the folder lacks
};

} // namespace

SyncPlan planSync(const std::vector<store::AddressRecord>& records, const Folder& folder,
                  const SyncState& last) {
    return Planner(records, folder, last).run();
}

} // namespace vdir
