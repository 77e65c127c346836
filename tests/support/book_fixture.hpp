#pragma once

#include "kit/program.hpp"
#include "platform/memory_platform.hpp"
#include "store/address_record.hpp"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace store {

// The values a book holds in memory, for tests that set up what a damaged or unusual file would
// give without writing one.
struct BookTestAccess {
    static UserData& user(Book& book) { return book.user_; }
    static SortIndex& index(Book& book) { return book.index_; }
    static WritableRecordFile& records(Book& book) { return book.records_; }
};

} // namespace store

namespace testing_support {

inline store::UserData& heldUser(store::Book& book) {
    return store::BookTestAccess::user(book);
}
inline store::SortIndex& heldIndex(store::Book& book) {
    return store::BookTestAccess::index(book);
}

// A fresh directory under the system's temporary directory, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, std::string_view bytes);
// The names in a folder, sorted: what a save left there.
std::vector<std::string> entries(const std::filesystem::path& dir);
// A file's permission bits.
unsigned modeOf(const std::filesystem::path& file);

store::AddressRecord
makeRecord(std::initializer_list<std::pair<store::Field, std::string_view>> fields);
inline store::AddressRecord person(std::string_view family, std::string_view first = "",
                                   std::string_view phone = "") {
    return makeRecord({{store::Field::family_name, family},
                       {store::Field::first_name, first},
                       {store::Field::home_phone, phone}});
}

// Writes a whole book: the two reserved records of a new book, then `names` as records 3 on,
// filed in alphabetical order with their letter starts, and a user data file counting them.
void writeBook(const std::filesystem::path& dir, const std::vector<store::AddressRecord>& names);

// A machine and a book directory; `program` runs against both.
struct Book {
    TempDir dir;
    platform::MemoryPlatform machine;
    kit::Program program{machine.platform, dir.path()};

    // Loads the book's files the way the start-up does.
    void load() { program.load(); }
    std::string file(std::string_view name) const { return readFile(dir.path() / name); }
};

} // namespace testing_support
