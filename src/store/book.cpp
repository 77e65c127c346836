#include "store/book.hpp"

#include "platform/run_failure.hpp"
#include "store/commit.hpp"
#include "store/commit_journal.hpp"
#include "store/file_io.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

namespace store {

void Book::load() {
    recoverCommit(dir);
    user = loadUserData(dir);
    index = loadSortIndex(dir, user.recordCount);
}

void Book::loadToChange() {
    load();
    // Records 1 and 2 are the book's own even where the count lacks them.
    records.cutTornTail(std::max<int>(user.recordCount, 2));
}

void Book::loadWithoutRecovery() {
    // A save renames its files within milliseconds; one that takes longer was interrupted.
    constexpr int kTries = 20;
    constexpr auto kPause = std::chrono::milliseconds(50);
    for (int attempt = 1;; ++attempt) {
        // A journal that no start would act on is said at once, not waited out.
        if (commitUnderWay(dir)) readJournal(dir);
        try {
            if (!commitUnderWay(dir)) {
                const std::string before = readWholeFile(dir / kUserDataFile);
                const UserData data = parseUserData(before);
                SortIndex order = loadSortIndex(dir, data.recordCount);
                if (!commitUnderWay(dir) && readWholeFile(dir / kUserDataFile) == before) {
                    user = data;
                    index = order;
                    return;
                }
            }
        } catch (const platform::RunFailure&) {
            // A file read between the renames of a save may not match the other: read again.
            if (attempt == kTries) throw;
        }
        if (attempt == kTries)
            throw platform::RunFailure("a save of the book in " + dir.string() +
                                       " is unfinished; open the book in kardello once to "
                                       "complete it");
        std::this_thread::sleep_for(kPause);
    }
}

void Book::saveOrderAndUserData(std::string_view today) {
    // The new records first: after a power loss, a count must not show records never written.
    records.syncToDisk();
    const std::string order = formatSortIndex(index, user.recordCount);
    const std::string userData = formatUserData(user, today);
    // The count first: should the disk fail between the renames and again at the next start, a
    // count past the old order makes the book refuse to open, where an order past the old count
    // would hide names.
    commitFiles(dir, {{kUserDataFile, userData}, {kSortIndexFile, order}});
}

void AppendRun::takeBack() {
    if (commitUnderWay(book_.dir)) return;
    book_.user = user_;
    book_.index = index_;
    try {
        book_.records.cutBackTo(length_);
    } catch (const platform::RunFailure&) {
        // The failure that ends the run is the one to tell; the records stay uncounted.
    }
}

BookFiles bookFiles(const std::filesystem::path& dir) {
    BookFiles files;
    for (std::string_view name : {kRecordFile, kSortIndexFile, kUserDataFile}) {
        std::error_code error;
        (std::filesystem::exists(dir / name, error) ? files.present : files.missing)
            .push_back(name);
    }
    return files;
}

} // namespace store
