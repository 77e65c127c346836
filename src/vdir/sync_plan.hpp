#pragma once

#include "interchange/card_groups.hpp"
#include "store/address_record.hpp"
#include "store/record_file.hpp"
#include "vdir/folder.hpp"
#include "vdir/sync_state.hpp"

#include <string>
#include <vector>

namespace vdir {

// A file of the folder to write whole.
struct CardWrite {
    std::string file;
    std::string text;
};

// A name of the book changed in place, as the edit form would.
using RecordChange = store::NumberedRecord;

struct SyncCounts {
    int written = 0;       // cards of the book's names written to the folder
    int changed = 0;       // names changed in the book from their cards
    int added = 0;         // new cards added to the book as names
    int found = 0;         // names found in the folder already, as cards that agree with them
    int conflicts = 0;     // changed on both sides: the book's version stays
    int deleted = 0;       // cards found deleted from the folder since the last sync
    int unreadable = 0;    // files that cannot be read, left as they are
    int waiting = 0;       // new cards the book has no room for
    int outsideGroups = 0; // new cards of no group chosen, left in the folder
    int cutValues = 0;
    int replacedCharacters = 0;
};

// What a sync does to the book and the folder, worked out before anything is written.
struct SyncPlan {
    std::vector<CardWrite> cards;      // copies kept of the cards that lost a conflict
                                       // first, then the cards of the book's names
    std::size_t copies = 0;            // how many of `cards` are such copies
    std::vector<std::string> strays;   // temporaries of cards that a stopped sync left, to remove
    std::vector<RecordChange> changes; // by record number
    std::vector<store::AddressRecord> additions; // to be records firstAdded on, then filed
    int firstAdded = 0;
    SyncState state;                // what the sync leaves for the next one
    bool stateChanged = false;      // whether it differs from what the last sync left
    std::vector<std::string> notes; // what the user is told, one line each
    SyncCounts counts;
    interchange::GroupCensus groups; // of the folder's cards, but for group cards
    int room = 0;                    // for new names in the book

    bool changesBook() const { return !changes.empty() || !additions.empty(); }
};

// Makes the book's names (records 3 on of `records`, which holds records 1 to recordCount) and the
// cards of the folder agree, from what the last sync left (whose identity and folder are kept):
// - a name is a card, whose UID is bookUid's or, for a name that came from a card, that card's;
// - a card changed since the last sync changes its name; the fields of a name changed since then
//   are written into its card, in the card's own version, and the rest of the card stays as it
//   is (updateCard); changed on both sides, the book's version stays field by field and the
//   folder's is kept beside it, in NAME.vcf.conflict;
// - a card of the book's that is gone from the folder is told once, and its name stays; its card
//   is written again when the name changes;
// - a card nobody knows is a new name, filed after the last record, unless the book lacks room
//   for all of them (then none is added); on a first sync (or a new folder) a card that bears a
//   name's bookUid, or its name and home telephone, is taken to be that name's card instead;
// - with groups chosen (last.groups), a new card is a new name only in one of them (by its
//   CATEGORIES or the group cards that hold it), and a name's card that leaves them is told and
//   stays in step; a group card is never a name.
// Values are fitted to the record as an import fits them (code page 437, cut to the fields).
// Each card is read through folder.read once to be matched, and again only where the plan writes
// into it or takes it from it; one that changed in between is a RunFailure.
SyncPlan planSync(const std::vector<store::AddressRecord>& records, const Folder& folder,
                  const SyncState& last);

} // namespace vdir
