#include "vdir/apply_sync.hpp"

#include "platform/run_failure.hpp"
#include "store/book_change.hpp"
#include "store/file_batch.hpp"

#include <span>
#include <unistd.h>
#include <vector>

namespace vdir {

// What a run stopped at any instant (a kill, a power loss, a full disk) leaves, step by step:
// 1. The folder's files, each written whole (a temporary file renamed over the old one), all
//    flushed at once, then the folder (store::replaceOwnFiles). Stopped here, the book and the
//    state are as they were. The next run finds each card written so far agreeing with its name,
//    as a name changed on both sides to the same; it records it and writes it no more, after its
//    own flush of the folder has put that card's rename on the disk. A conflict's copy is on the
//    disk before the card it keeps is replaced.
// 2. The new names, written after the last record, where no count reaches them yet, and filed.
// 3. One commit (store::BookChange) of the changed names, the count and the order of the new
//    ones, and the state file: before it, the next run starts again from the last sync; after it,
//    from this one. The changed names go in a record file replaced whole, not name by name in
//    place: a name written in place and then cut off halfway (a power loss tears a write) would
//    read as a name changed in the book, which wins over its card, and a name whose write had not
//    reached the disk would be one the state says it holds. In the commit, every name is all new or
//    all old.
void applySync(store::Book& book, const std::filesystem::path& folder, const SyncPlan& plan,
               std::string_view today) {
    for (const std::string& stray : plan.strays)
        ::unlink((folder / stray).c_str());
    std::vector<store::OwnFile> files;
    files.reserve(plan.cards.size());
    for (const CardWrite& card : plan.cards)
        files.push_back({card.file, card.text});
    const std::span<const store::OwnFile> all(files);
    if (plan.copies > 0) store::replaceOwnFiles(folder, all.first(plan.copies), book.dir());
    store::replaceOwnFiles(folder, all.subspan(plan.copies), book.dir());

    store::BookChange change(book);
    if (!plan.additions.empty()) {
        if (change.nextRecord() != plan.firstAdded)
            throw platform::RunFailure("the book changed while its sync was worked out");
        change.append(plan.additions);
    }
    change.replace(plan.changes);
    if (plan.stateChanged) change.alsoCommit(kSyncStateFile, formatSyncState(plan.state));
    change.commit(today);
}

} // namespace vdir
