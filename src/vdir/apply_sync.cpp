#include "vdir/apply_sync.hpp"

#include "interchange/import_plan.hpp"
#include "platform/run_failure.hpp"
#include "store/commit.hpp"
#include "store/file_io.hpp"

#include <algorithm>
#include <vector>

namespace vdir {

namespace {

// Steps 2 and 3 below.
void commitBook(store::Book& book, const SyncPlan& plan, std::string_view today) {
    if (!plan.additions.empty()) {
        if (interchange::appendAndFile(book, plan.additions) != plan.firstAdded)
            throw platform::RunFailure("the book changed while its sync was worked out");
        // The new names, written in place, before the count that shows them: the commit leaves
        // out a record file that it finds already as it would write it.
        book.records.syncToDisk();
    }
    book.records.closeRecordFile();

    std::vector<store::FileChange> files;
    std::string records, userData, order;
    if (plan.changesBook()) {
        records = store::recordFileWith(store::readWholeFile(book.dir / store::kRecordFile),
                                        plan.changes);
        files.push_back({store::kRecordFile, records});
    }
    if (!plan.additions.empty()) {
        // The count before the order, as Book::saveOrderAndUserData has it.
        userData = store::formatUserData(book.user, today);
        order = store::formatSortIndex(book.index, book.user.recordCount);
        files.push_back({store::kUserDataFile, userData});
        files.push_back({store::kSortIndexFile, order});
    }
    const std::string state = formatSyncState(plan.state);
    if (plan.stateChanged) files.push_back({kSyncStateFile, state});
    if (!files.empty()) store::commitFiles(book.dir, files);
}

} // namespace

// What a run stopped at any instant (a kill, a power loss, a full disk) leaves, step by step:
// 1. The folder's files, each written whole (a temporary file renamed over the old one). Stopped
//    here, the book and the state are as they were. The next run finds each card written so far
//    agreeing with its name, as a name changed on both sides to the same; it records it and writes
//    it no more. A conflict's copy is written before the card it keeps is replaced.
// 2. The new names, written after the last record, where no count reaches them yet, and filed.
// 3. One commit (store::commitFiles) of the record file, the count and the order when names were
//    added, and the state file: before it, the next run starts again from the last sync; after it,
//    from this one. The record file is replaced whole rather than written name by name in place:
//    a name written in place and then cut off halfway (a power loss tears a write) would read as a
//    name changed in the book, which wins over its card, and a name whose write had not reached the
//    disk would be one the state says it holds. In the commit, every name is all new or all old.
void applySync(store::Book& book, const std::filesystem::path& folder, const SyncPlan& plan,
               std::string_view today) {
    for (const CardWrite& card : plan.cards)
        store::replaceOwnFile(folder / card.file, card.text, book.dir);

    // A failure from here on leaves no record of the new names after the counted ones.
    store::AppendRun run(book);
    try {
        commitBook(book, plan, today);
    } catch (...) {
        run.takeBack();
        throw;
    }
}

} // namespace vdir
