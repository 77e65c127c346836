#include "vdir/sync_book.hpp"

#include "interchange/export_book.hpp"
#include "store/commit.hpp"
#include "vdir/apply_sync.hpp"
#include "vdir/folder.hpp"
#include "vdir/record_card.hpp"
#include "vdir/sync_state.hpp"

#include <optional>

namespace vdir {

SyncState keepIdentity(const std::filesystem::path& bookDir) {
    if (std::optional<SyncState> kept = loadSyncState(bookDir)) return std::move(*kept);
    const SyncState made{newBookIdentity(), "", {}, {}};
    store::replaceOwnFile(bookDir / kSyncStateFile, formatSyncState(made), bookDir);
    return made;
}

std::string nameUid(const SyncState& state, int n) {
    const auto known = state.names.find(n);
    return known != state.names.end() && !known->second.uid.empty() ? known->second.uid
                                                                    : bookUid(state.book, n);
}

SyncPlan syncBook(store::Book& book, const std::filesystem::path& folder, SyncOptions options,
                  std::string_view today) {
    const std::optional<SyncState> kept = loadSyncState(book.dir);
    SyncState last = kept.value_or(SyncState{newBookIdentity(), "", {}, {}});
    // An export made the identity: the first sync chooses the folder.
    if (last.folder.empty()) last.folder = folder.string();
    if (last.folder != folder.string()) {
        if (!options.newFolder)
            throw OtherFolder("the book in " + book.dir.string() +
                              " is kept in step with the folder " + last.folder + ", not with " +
                              folder.string());
        last.names.clear();
        last.passedOver.clear();
        last.folder = folder.string();
    }
    SyncPlan plan = planSync(interchange::readRecords(book), readFolder(folder), last);
    // The identity is kept from the first sync on, also one that found nothing to do.
    plan.stateChanged = !kept || plan.state != *kept;
    if (options.write) applySync(book, folder, plan, today);
    return plan;
}

} // namespace vdir
