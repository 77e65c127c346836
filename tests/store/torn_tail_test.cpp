#include "store/book.hpp"

#include "store/book_lock.hpp"
#include "store/user_data.hpp"
#include "support/book_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

namespace {

using store::kRecordFile;
using store::kRecordLength;
using testing_support::person;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

// A book of four records (the two reserved ones, Adams and Baker) whose record file is then made
// `records` whole records long and `torn` bytes more, and whose count is `count`.
struct TornBook {
    TempDir dir;
    std::filesystem::path file = dir.path() / kRecordFile;

    TornBook(int records, int torn, int count) {
        testing_support::writeBook(dir.path(), {person("Adams", "Ann"), person("Baker", "Bob")});
        std::string bytes = readFile(file);
        bytes.resize(static_cast<std::size_t>(records * kRecordLength), ' ');
        // What a torn append leaves: the first part of a name.
        const auto name = person("Kim", "Ann");
        bytes.append(name.bytes.data(), static_cast<std::size_t>(torn));
        writeFile(file, bytes);
        store::UserData user = store::loadUserData(dir.path());
        user.recordCount = user.sortedCount = static_cast<std::int16_t>(count);
        store::saveUserData(dir.path(), user, "01-01-1990");
    }
    std::uintmax_t size() const { return std::filesystem::file_size(file); }
};

constexpr std::uintmax_t records(int n) {
    return static_cast<std::uintmax_t>(n) * kRecordLength;
}

TEST(TornTail, OpeningToChangeCutsOnlyAPartOfARecordThatWasNeverCounted) {
    struct Case {
        const char* what;
        int records, torn, count;
        std::uintmax_t after;
    };
    const Case cases[] = {
        {"half a record after the counted ones", 4, 121, 4, records(4)},
        {"one byte of a record", 4, 1, 4, records(4)},
        {"a whole uncounted record waits for the next add; the part after it goes", 5, 121, 4,
         records(5)},
        {"part of a counted record is damage and stays", 3, 121, 4, records(3) + 121},
        {"whole records only", 4, 0, 4, records(4)},
        {"part of record 2, which a count of 0 lacks but is the owner's", 1, 50, 0,
         records(1) + 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TornBook book(c.records, c.torn, c.count);
        store::Book opened(book.dir.path());
        opened.loadToChange();
        EXPECT_EQ(book.size(), c.after);
        EXPECT_EQ(opened.user().recordCount, c.count);
    }
}

// Readers must not write, lock or no lock: the part reads as blanks for them.
TEST(TornTail, ReadersLeaveIt) {
    const std::function<void(store::Book&)> readers[] = {
        [](store::Book& book) { book.load(); },
        [](store::Book& book) { book.loadWithoutRecovery(); },
        [](store::Book& book) {
            std::optional<store::BookLock> lock;
            store::loadToRead(book, lock);
            EXPECT_TRUE(lock.has_value()); // it took the free lock, and still wrote nothing
        },
    };
    for (const auto& read : readers) {
        TornBook book(4, 121, 4);
        store::Book opened(book.dir.path());
        read(opened);
        EXPECT_EQ(book.size(), records(4) + 121);
    }
}

TEST(TornTail, AMissingRecordFileIsNotMadeByTheOpening) {
    TornBook book(4, 0, 4);
    std::filesystem::remove(book.file);
    store::Book opened(book.dir.path());
    opened.loadToChange();
    EXPECT_FALSE(std::filesystem::exists(book.file));
}

} // namespace
