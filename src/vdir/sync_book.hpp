#pragma once

#include "store/book.hpp"
#include "vdir/sync_plan.hpp"
#include "vdir/sync_state.hpp"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vdir {

// The folder named is not the one the book is kept in step with: said as it is, nothing changed.
struct OtherFolder : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct SyncOptions {
    bool write = true;      // false: only work out what the sync would do
    bool newFolder = false; // keep the book in step with this folder from now on
    // The groups to take new cards from from now on, in place of those chosen so far; empty: all.
    std::optional<std::vector<std::string>> groups = {};
};

// The state of the book's sync. Before the first sync or export it is a new identity, which is
// saved in the state file (with no folder yet), so that an exported card and a synced one are one
// contact.
SyncState keepIdentity(const std::filesystem::path& bookDir);

// The UID of the card of record n: its card's, for a name that came from a card, else bookUid's.
std::string nameUid(const SyncState& state, int n);

// Syncs the loaded book with `folder` (an absolute path), from what the state file beside the
// book says of the last sync; the first makes the book's identity. A folder other than the state's
// is an OtherFolder unless options.newFolder, which forgets what the last syncs knew of the cards,
// so that they are found again by their UIDs or names. Saved on `today` when names are added.
SyncPlan syncBook(store::Book& book, const std::filesystem::path& folder, SyncOptions options,
                  std::string_view today);

// What kardello-sync tells of a sync: the plan's notes, then one line of what it did (or would,
// on a dry run) to the book in `bookDir` and `folder`.
struct SyncReport {
    std::vector<std::string> lines;
    bool leftOut = false; // a file left as it is, or a new card without room: status 1
};
SyncReport syncReport(const SyncPlan& plan, const std::filesystem::path& bookDir,
                      const std::filesystem::path& folder, bool dryRun);

} // namespace vdir
