#include "store/new_book.hpp"

#include "platform/run_failure.hpp"
#include "store/commit.hpp"
#include "store/record_file.hpp"
#include "store/sort_index.hpp"
#include "store/user_data.hpp"

#include <vector>

namespace store {

namespace {

// Writes the three files, adding each one to `written` once it is there.
void writeFiles(const std::filesystem::path& dir, std::string_view today,
                std::vector<std::filesystem::path>& written) {
    // Record 1 heads the book and cannot be edited; record 2 is the owner's own entry, the
    // letterhead of printed letters, to be filled in with F2.
    AddressRecord head;
    head.setField(Field::family_name, "* KARDELLO *");
    head.setField(Field::first_name, "ADDRESSES");
    head.setField(Field::note, "This entry heads the book.");
    AddressRecord owner;
    owner.setField(Field::family_name, "MY OWN ENTRY");
    owner.setField(Field::first_name, "use F2");
    owner.setField(Field::note, "Your name and address head printed letters.");
    replaceFile(dir / kRecordFile, std::string(head.bytes.begin(), head.bytes.end()) +
                                       std::string(owner.bytes.begin(), owner.bytes.end()));
    written.push_back(dir / kRecordFile);

    SortIndex index;
    placeReservedRecords(index);
    saveSortIndex(dir, index, kReservedRecords);
    written.push_back(dir / kSortIndexFile);

    UserData user;
    user.recordCount = kReservedRecords;
    user.sortedCount = kReservedRecords;
    saveUserData(dir, user, today);
}

} // namespace

void writeNewBook(const std::filesystem::path& dir, std::string_view today) {
    for (auto name : {kUserDataFile, kSortIndexFile, kRecordFile})
        if (std::filesystem::exists(dir / name))
            throw platform::RunFailure("a book is already here: " + (dir / name).string() +
                                       " exists");

    // Half a book would be refused by the next kardello-init and fail to open: on any failure,
    // take back what this run wrote.
    std::vector<std::filesystem::path> written;
    try {
        writeFiles(dir, today, written);
    } catch (...) {
        std::error_code ignored;
        for (const auto& file : written)
            std::filesystem::remove(file, ignored);
        throw;
    }
}

} // namespace store
