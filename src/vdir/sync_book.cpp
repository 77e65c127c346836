#include "vdir/sync_book.hpp"

#include "interchange/export_book.hpp"
#include "vdir/apply_sync.hpp"
#include "vdir/folder.hpp"
#include "vdir/sync_state.hpp"

#include <optional>

namespace vdir {

SyncPlan syncBook(store::Book& book, const std::filesystem::path& folder, SyncOptions options,
                  std::string_view today) {
    const std::optional<SyncState> kept = loadSyncState(book.dir);
    SyncState last = kept.value_or(SyncState{newBookIdentity(), folder.string(), {}, {}});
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
