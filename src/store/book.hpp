#pragma once

#include "store/record_file.hpp"
#include "store/sort_index.hpp"
#include "store/user_data.hpp"

#include <filesystem>
#include <string_view>
#include <vector>

namespace store {

// The book's files and what is held of them in memory: the user data, the alphabetical order and
// the record file with its one record.
struct Book {
    explicit Book(std::filesystem::path bookDir)
        : dir(std::move(bookDir)), records(dir / kRecordFile) {}

    std::filesystem::path dir;
    UserData user;
    SortIndex index;
    RecordFile records;

    // Completes or takes back a save that was interrupted, then reads the user data file and the
    // sort index it counts, as the start-up does.
    void load();
    // load(), for a program that holds the book's lock to change it: also cuts away the part of a
    // record that a power loss tore from the end of an append. Readers leave it: they read only
    // the counted records, and must not write.
    void loadToChange();
    // Saves the order and the user data file as one change: an order that files names the user
    // data file does not count would hide the last names of the order.
    void saveOrderAndUserData(std::string_view today);
    // The same reads for a program that does not hold the book's lock and so must not write: an
    // interrupted save is left to the next program that opens the book, and a save under way is
    // waited out (the user data file must read the same before and after the order). Fails when a
    // save stays unfinished.
    void loadWithoutRecovery();
};

// A run that appends names to the book (an add, an import) and saves them, and what it takes back
// should it fail: the count and the order in memory as they were, and the record file cut back to
// its length before the run, so that no record of a failed run, whole or torn, is left after the
// counted ones for the next add to show as its first form. A save whose journal is whole stands
// (the next start completes it, and its count needs the records), and so does a run that never
// ended: its records wait, uncounted, as the add's own rule has it.
class AppendRun {
public:
    explicit AppendRun(Book& book)
        : book_(book), user_(book.user), index_(book.index), length_(book.records.length()) {}
    // Call on a failure of the run, before it goes on up.
    void takeBack();

private:
    Book& book_;
    UserData user_;
    SortIndex index_;
    off_t length_;
};

// Which of the book's three files a directory holds.
struct BookFiles {
    std::vector<std::string_view> present, missing;
};
BookFiles bookFiles(const std::filesystem::path& dir);

} // namespace store
