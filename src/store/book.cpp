#include "store/book.hpp"

#include "platform/run_failure.hpp"
#include "store/alphabetize.hpp"
#include "store/book_files.hpp"
#include "store/commit.hpp"
#include "store/commit_journal.hpp"
#include "store/file_io.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

namespace store {

void Book::load() {
    recoverCommit(dir_);
    user_ = loadUserData(dir_);
    index_ = loadSortIndex(dir_, user_.recordCount);
}

void Book::loadToChange() {
    load();
    // Records 1 and 2 are the book's own even where the count lacks them.
    records_.cutTornTail(std::max<int>(user_.recordCount, kReservedRecords));
}

void Book::loadWithoutRecovery() {
    // A save renames its files within milliseconds; one that takes longer was interrupted.
    constexpr int kTries = 20;
    constexpr auto kPause = std::chrono::milliseconds(50);
    for (int attempt = 1;; ++attempt) {
        // A journal that no start would act on is said at once, not waited out.
        if (commitUnderWay(dir_)) readJournal(dir_);
        try {
            if (!commitUnderWay(dir_)) {
                const std::string before = readWholeFile(dir_ / kUserDataFile);
                const UserData data = parseUserData(before);
                SortIndex order = loadSortIndex(dir_, data.recordCount);
                if (!commitUnderWay(dir_) && readWholeFile(dir_ / kUserDataFile) == before) {
                    user_ = data;
                    index_ = order;
                    return;
                }
            }
        } catch (const platform::RunFailure&) {
            // A file read between the renames of a save may not match the other: read again.
            if (attempt == kTries) throw;
        }
        if (attempt == kTries)
            throw platform::RunFailure("a save of the book in " + dir_.string() +
                                       " is unfinished; open the book in kardello once to "
                                       "complete it");
        std::this_thread::sleep_for(kPause);
    }
}

void Book::reloadSortIndex() {
    index_ = loadSortIndex(dir_, user_.recordCount);
}

std::vector<AddressRecord> Book::readRecords() const {
    return readRecordFile(dir_ / kRecordFile, std::clamp<int>(user_.recordCount, 0, kMaxRecords));
}

void Book::replaceRecord(int n) {
    if (n > 1 && n <= kMaxRecords) records_.writeRecord(n);
}

void Book::saveUserData(std::string_view today) {
    store::saveUserData(dir_, user_, today);
}

void Book::redoAlphabeticalOrder(FilingProgress& progress) {
    store::redoAlphabeticalOrder(records_, index_, user_, progress);
    saveSortIndex(dir_, index_, user_.recordCount);
}

BookFiles bookFiles(const std::filesystem::path& dir) {
    BookFiles files;
    for (std::string_view name : kBookFileNames) {
        std::error_code error;
        (std::filesystem::exists(dir / name, error) ? files.present : files.missing)
            .push_back(name);
    }
    return files;
}

} // namespace store
