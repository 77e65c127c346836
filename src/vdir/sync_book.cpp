/*
 * Carries a sync from the saved state to the report. syncBook loads the state, settles the folder
 * and groups, has planSync compare them with the records and cards, and hands the plan to
 * applySync unless it is a dry run; syncReport then words the counts. keepIdentity reads the same
 * state file, so a sync goes on with the identity an export saved.
 */
#include "vdir/sync_book.hpp"

#include "interchange/counted.hpp"
#include "store/commit.hpp"
#include "vdir/apply_sync.hpp"
#include "vdir/folder.hpp"
#include "vdir/record_card.hpp"
#include "vdir/sync_state.hpp"

#include <optional>

namespace vdir {

namespace {

// Counts of zero drop out. A sync that only deleted a card leaves done empty, so its line opens
// with "nothing changed; " and then tells of the deletion.
std::string summary(const SyncCounts& c) {
    std::string done, also;
    const auto add = [](std::string& list, int n, std::string_view one, std::string_view many,
                        std::string_view what) {
        if (n == 0) return;
        list += (list.empty() ? "" : ", ") +
                interchange::counted(static_cast<std::size_t>(n), one, many) + std::string(what);
    };
    add(done, c.changed, "name", "names", " changed in the book");
    add(done, c.added, "name", "names", " added to the book");
    add(done, c.written, "card", "cards", " written to the folder");
    add(done, c.found, "name", "names", " found in the folder already");
    add(also, c.conflicts, "conflict", "conflicts", " (the book's version kept)");
    add(also, c.deleted, "card", "cards", " deleted from the folder");
    add(also, c.cutValues, "value", "values", " cut");
    add(also, c.replacedCharacters, "character", "characters",
        " the code page lacks written with near ones");
    add(also, c.unreadable, "file", "files", " left as they are");
    add(also, c.waiting, "new card", "new cards", " waiting for room in the book");
    add(also, c.outsideGroups, "new card", "new cards",
        " outside the groups chosen left in the folder");
    return (done.empty() ? "nothing changed" : done) + (also.empty() ? "" : "; " + also);
}

} // namespace

SyncState keepIdentity(const std::filesystem::path& bookDir) {
    if (std::optional<SyncState> kept = loadSyncState(bookDir)) return std::move(*kept);
    const SyncState made{newBookIdentity(), "", {}, {}};
    store::replaceOwnFile(bookDir / kSyncStateFile, formatSyncState(made), bookDir);
    return made;
}

// A name whose card has no UID is kept with an empty uid and falls back to the book's, as an
// unknown name does.
std::string nameUid(const SyncState& state, int n) {
    const auto known = state.names.find(n);
    return known != state.names.end() && !known->second.uid.empty() ? known->second.uid
                                                                    : bookUid(state.book, n);
}

SyncPlan syncBook(store::Book& book, const std::filesystem::path& folder, SyncOptions options,
                  std::string_view today) {
    const std::optional<SyncState> kept = loadSyncState(book.dir());
    SyncState last = kept.value_or(SyncState{newBookIdentity(), "", {}, {}});
    // An export made the identity: the first sync chooses the folder.
    if (last.folder.empty()) last.folder = folder.string();
    if (last.folder != folder.string()) {
        if (!options.newFolder)
            throw OtherFolder("the book in " + book.dir().string() +
                              " is kept in step with the folder " + last.folder + ", not with " +
                              folder.string());
        // With no names known, planSync matches every name with a card anew; the book's identity
        // stays, so cards under its own UIDs are still found.
        last.names.clear();
        last.passedOver.clear();
        last.folder = folder.string();
    }
    // Names inside the old groups are forgotten, or a card the new choice does not take would be
    // told as having left it.
    if (options.groups) {
        last.groups = *options.groups;
        last.inside.clear();
    }
    // planSync compares its state with last as edited above; stateChanged is then set against the
    // loaded state, so that a new choice of groups alone counts too.
    SyncPlan plan = planSync(book.readRecords(), readFolder(folder), last);
    // The identity is kept from the first sync on, also one that found nothing to do.
    plan.stateChanged = !kept || plan.state != *kept;
    if (options.write) applySync(book, folder, plan, today);
    return plan;
}

SyncReport syncReport(const SyncPlan& plan, const std::filesystem::path& bookDir,
                      const std::filesystem::path& folder, bool dryRun) {
    // A second card of one UID counts as unreadable and sets leftOut; conflicts and cards outside
    // the groups do not.
    SyncReport report{plan.notes, plan.counts.unreadable > 0 || plan.counts.waiting > 0};
    report.lines.push_back(dryRun ? "Dry run: the sync would leave " + summary(plan.counts) +
                                        "; nothing was changed."
                                  : "The book in " + bookDir.string() + " and the folder " +
                                        folder.string() + " agree: " + summary(plan.counts) + ".");
    return report;
}

} // namespace vdir
