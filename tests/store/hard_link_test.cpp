#include "store/book.hpp"
#include "store/book_change.hpp"
#include "support/book_fixture.hpp"
#include "support/store_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using store::AddressRecord;
using store::Book;
using store::BookChange;
using testing_support::person;
using testing_support::readFile;
using testing_support::TempDir;

constexpr std::string_view kToday = "02-03-1991";
constexpr const char* kBookFiles[] = {"kdl.kdl", "Order.kdl", "Udat.kdl"};

// A book in `book`, and `linked` holding its three files by hard links, as `ln book/*.kdl
// linked/` leaves them, or a backup made with `cp -al` or `rsync --link-dest`.
struct LinkedFolders {
    TempDir root;
    fs::path book = root.path() / "book";
    fs::path linked = root.path() / "linked";

    // `tail`: bytes after the counted records, as a torn append leaves them.
    explicit LinkedFolders(std::string_view tail = "") {
        fs::create_directory(book);
        fs::create_directory(linked);
        testing_support::writeBook(book, {person("Baker"), person("Young")});
        if (!tail.empty())
            testing_support::writeFile(book / "kdl.kdl",
                                       readFile(book / "kdl.kdl") + std::string(tail));
        for (const char* name : kBookFiles)
            fs::create_hard_link(book / name, linked / name);
    }
};

std::map<std::string, std::string> filesOf(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir))
        files[entry.path().filename().string()] = readFile(entry.path());
    return files;
}

// The family names of the counted records after the two reserved ones.
std::vector<std::string> namesIn(const fs::path& dir) {
    Book book(dir);
    book.load();
    std::vector<std::string> names;
    const std::vector<AddressRecord> records = book.readRecords();
    for (std::size_t n = store::kReservedRecords; n < records.size(); ++n)
        names.push_back(store::trimTrailingBlanks(records[n].field(store::Field::family_name)));
    return names;
}

// The two ways a change appends a name: the add flow as each form ends, an import or a sync in
// one write.
struct Append {
    const char* what;
    std::function<void(Book&, BookChange&, const AddressRecord&)> write;
};
const Append kAppends[] = {
    {"the add flow",
     [](Book& book, BookChange& change, const AddressRecord& name) {
         book.records().buffer = name;
         change.appendRecordBuffer();
     }},
    {"an import", [](Book&, BookChange& change,
                     const AddressRecord& name) { change.append(std::span(&name, 1)); }},
};

void addName(const fs::path& dir, const Append& how, std::string_view family) {
    Book book(dir);
    book.loadToChange();
    BookChange change(book);
    how.write(book, change, person(family));
    change.commit(kToday);
}

// Two folders that share the files by hard links, changed one after the other: each keeps its
// own name, where the second append used to write over the record the first had counted.
TEST(HardLinkedBook, TwinFoldersEachKeepTheNameAddedThere) {
    for (const Append& first : kAppends)
        for (const Append& second : kAppends) {
            SCOPED_TRACE(std::string(first.what) + " in one folder, then " + second.what +
                         " in the other");
            const LinkedFolders f;
            addName(f.book, first, "Alpha");
            addName(f.linked, second, "Beta");
            EXPECT_EQ(namesIn(f.book), (std::vector<std::string>{"Baker", "Young", "Alpha"}));
            EXPECT_EQ(namesIn(f.linked), (std::vector<std::string>{"Baker", "Young", "Beta"}));
        }
}

// Whatever changes the book, the files of a hard-linked backup keep their bytes.
TEST(HardLinkedBook, ABackupByHardLinksStaysAsItWas) {
    struct Case {
        const char* what;
        std::string_view tail;
        std::function<void(Book&)> change;
        std::vector<std::string> names;
        bool recordFileAsBefore;
    };
    const auto appendAndCommit = [](const Append& how) {
        return [&how](Book& book) {
            book.loadToChange();
            BookChange change(book);
            how.write(book, change, person("Alpha"));
            change.commit(kToday);
        };
    };
    const Case cases[] = {
        {"an add", "", appendAndCommit(kAppends[0]), {"Baker", "Young", "Alpha"}, false},
        {"an import", "", appendAndCommit(kAppends[1]), {"Baker", "Young", "Alpha"}, false},
        {"a name changed",
         "",
         [](Book& book) {
             book.load();
             book.records().readRecord(3);
             book.records().setField(store::Field::family_name, "Alpha");
             book.replaceRecord(3);
         },
         {"Alpha", "Young"},
         false},
        {"an import taken back",
         "",
         [](Book& book) {
             book.loadToChange();
             BookChange change(book);
             const AddressRecord name = person("Alpha");
             change.append(std::span(&name, 1));
             change.takeBack();
         },
         {"Baker", "Young"},
         true},
        {"a torn append cut away as the book opens to change",
         "half a record",
         [](Book& book) { book.loadToChange(); },
         {"Baker", "Young"},
         false},
        // What a change taken back does to what it appended, here on a file not yet copied.
        {"the file cut back to a length",
         "half a record",
         [](Book& book) {
             book.load();
             store::WritableRecordFile& records = store::BookTestAccess::records(book);
             records.cutBackTo(records.length() - static_cast<off_t>(sizeof "half a record" - 1));
         },
         {"Baker", "Young"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LinkedFolders f(c.tail);
        const auto before = filesOf(f.linked);
        {
            Book book(f.book);
            c.change(book);
        }
        EXPECT_EQ(filesOf(f.linked), before);
        EXPECT_EQ(namesIn(f.book), c.names);
        EXPECT_EQ(readFile(f.book / "kdl.kdl") == before.at("kdl.kdl"), c.recordFileAsBefore);
    }
}

// The copy that unlinks the record file keeps its permissions, and leaves no temporary behind (the
// commit's journal stays, marked done, until the next).
TEST(HardLinkedBook, TheBooksOwnCopyKeepsItsModeAndLeavesNothingElse) {
    const LinkedFolders f;
    fs::permissions(f.book / "kdl.kdl", fs::perms::owner_read | fs::perms::owner_write);
    addName(f.book, kAppends[1], "Alpha");
    EXPECT_EQ(fs::status(f.book / "kdl.kdl").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::hard_link_count(f.book / "kdl.kdl"), 1u);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(f.book))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{".kardello-done", "Order.kdl", "Udat.kdl", "kdl.kdl"}));
}

// A backup made with cp -al after a commit links the kept journal too: each folder still opens
// and changes as its own, and the backup's files keep their bytes.
TEST(HardLinkedBook, ABackupThatLinksTheKeptJournalTooOpensAndChangesApart) {
    const LinkedFolders f;
    addName(f.book, kAppends[1], "Alpha");
    fs::remove_all(f.linked);
    fs::create_directory(f.linked);
    for (const auto& entry : fs::directory_iterator(f.book))
        fs::create_hard_link(entry.path(), f.linked / entry.path().filename());
    ASSERT_TRUE(fs::exists(f.linked / ".kardello-done"));
    const auto before = filesOf(f.linked);
    addName(f.book, kAppends[1], "Beta");
    EXPECT_EQ(filesOf(f.linked), before);
    EXPECT_EQ(namesIn(f.book), (std::vector<std::string>{"Baker", "Young", "Alpha", "Beta"}));
    EXPECT_EQ(namesIn(f.linked), (std::vector<std::string>{"Baker", "Young", "Alpha"}));
}

} // namespace
