/*
 * Checks an import in its two steps. planImport compares the names of a source file with the
 * book's records and with one another, and gives back the records to add, notes on what was cut,
 * replaced or left out, and the room in the book. addNames then appends the planned records, files
 * them in order and saves the count. The planning tests work on records in memory; the last two
 * use a book in a directory and look at its files as well.
 */
#include "interchange/import_plan.hpp"

#include "interchange/export_book.hpp"
#include "platform/run_failure.hpp"
#include "support/store_fixture.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using store::Field;
using testing_support::FilingBook;
using testing_support::person;

interchange::SourceName source(int line, std::vector<std::pair<Field, std::string>> fields) {
    interchange::SourceName name;
    name.line = line;
    for (auto& [field, text] : fields)
        name[field] = text;
    return name;
}

TEST(ImportPlan, LeavesOutWhatTheBookHoldsAndTellsWhatItChanges) {
    const std::vector<store::AddressRecord> inBook = {
        person("Lee", "Ann", "555-0100"), testing_support::makeRecord({{Field::note, "no name"}})};
    interchange::SourceFile file;
    file.notes = {"the file is not UTF-8: read as Windows-1252"};
    file.names = {
        source(1, {{Field::family_name, "LEE"},
                   {Field::first_name, "ann"},
                   {Field::home_phone, "5550100"}}),
        source(2, {{Field::family_name, "Lee"},
                   {Field::first_name, "Ann"},
                   {Field::home_phone, "555-0199"}}),
        source(3, {{Field::family_name, "Lee"},
                   {Field::first_name, "Ann"},
                   {Field::home_phone, "555 0199"}}),
        source(4, {}),
        source(5, {{Field::note, "no name"}}), // nameless entries are never the same
        source(6, {{Field::family_name, "\u0141ukasz"}, {Field::note, std::string(50, 'n')}}),
    };
    file.names[1].notes = {"telephone 555-0101 left out"};
    const interchange::ImportPlan plan = interchange::planImport(inBook, file);
    EXPECT_EQ(plan.added, (std::vector<std::string>{"line 2: Lee, Ann", "line 5: (no name)",
                                                    "line 6: \u0141ukasz"}));
    EXPECT_EQ(plan.notes, (std::vector<std::string>{
                              "the file is not UTF-8: read as Windows-1252",
                              "line 1: LEE, ann: already in the book, not added",
                              "line 2: Lee, Ann: telephone 555-0101 left out",
                              "line 3: Lee, Ann: twice in the file, not added",
                              "line 4: (no name): nothing the book can hold, not added",
                              "line 6: \u0141ukasz: note cut to 46 characters",
                              "line 6: \u0141ukasz: family_name written as \"Lukasz\"",
                          }));
    EXPECT_EQ(plan.alreadyThere, 2);
    EXPECT_EQ(plan.empty, 1);
    EXPECT_EQ(plan.cutValues, 1);
    EXPECT_EQ(plan.replacedCharacters, 1);
    // 500 places less the 2 records passed in; the names about to be added are not taken off.
    EXPECT_EQ(plan.room, 498);
    EXPECT_EQ(plan.additions[2].field(Field::family_name), "Lukasz" + std::string(14, ' '));
}

TEST(ImportPlan, TellsApartTwoPeopleWhoseNamesTheBookWritesAlike) {
    interchange::SourceFile file;
    file.names = {
        source(1, {{Field::family_name, "\u0418\u0432\u0430\u043d\u043e\u0432"},
                   {Field::first_name, "\u0418\u0432\u0430\u043d"}}),
        source(2, {{Field::family_name, "Ivanov"}, {Field::first_name, "Ivan"}}),
        source(3, {{Field::family_name, "IVANOV"}, {Field::first_name, "ivan"}}),
        // Cut to the same 20 letters.
        source(4, {{Field::family_name, std::string(20, 'W') + "a"}, {Field::first_name, "Jo"}}),
        source(5, {{Field::family_name, std::string(20, 'W') + "b"}, {Field::first_name, "Jo"}}),
    };
    const interchange::ImportPlan plan = interchange::planImport({}, file);
    ASSERT_EQ(plan.additions.size(), 4u);
    EXPECT_EQ(plan.additions[0].bytes, person("Ivanov", "Ivan").bytes);
    const std::string who =
        "line 1: \u0418\u0432\u0430\u043d\u043e\u0432, \u0418\u0432\u0430\u043d";
    EXPECT_EQ(plan.notes,
              (std::vector<std::string>{
                  who + ": first_name written as \"Ivan\"",
                  who + ": family_name written as \"Ivanov\"",
                  "line 3: IVANOV, ivan: twice in the file, not added",
                  "line 4: " + std::string(20, 'W') + "a, Jo: family_name cut to 20 characters",
                  "line 5: " + std::string(20, 'W') + "b, Jo: family_name cut to 20 characters",
              }));
    // Once in the book, both are there.
    const auto again = interchange::planImport(plan.additions, file);
    // Against the book, the file's names also match in the form the book gives them, so the same
    // file adds nothing a second time. Otherwise the Cyrillic name would be new on each import.
    EXPECT_TRUE(again.additions.empty());
}

TEST(ImportPlan, FitsUpTo500NamesInAll) {
    for (int inBook : {0, 2, 497}) {
        const std::vector<store::AddressRecord> records(inBook);
        interchange::SourceFile file;
        for (int i = 0; i < 3; ++i)
            file.names.push_back(source(i + 1, {{Field::family_name, "N" + std::to_string(i)}}));
        EXPECT_EQ(interchange::planImport(records, file).fits(), true) << inBook;
        file.names.push_back(source(4, {{Field::family_name, "N4"}}));
        const auto plan = interchange::planImport(records, file);
        EXPECT_EQ(plan.fits(), inBook < 497) << inBook;
        // Two places count as taken even when the list is empty, so 0 and 2 both leave 498. 497
        // leaves 3: three names fit and a fourth does not.
        EXPECT_EQ(plan.room, 500 - std::max(inBook, 2));
    }
}

TEST(AddImportedNames, FilesTheNewNamesAfterTheLastRecordAndSavesTheCount) {
    FilingBook book;
    book.write({person("Baker"), person("Young")});
    interchange::SourceFile file;
    file.names = {source(1, {{Field::family_name, "Zeller"}}),
                  source(2, {{Field::family_name, "Adams"}})};
    interchange::addNames(book, interchange::planImport(book.readRecords(), file), "02-03-1991");

    store::Book reopened(book.dir());
    reopened.load();
    EXPECT_EQ(reopened.user().recordCount, 6);
    EXPECT_EQ(reopened.user().sortedCount, 6);
    EXPECT_EQ(reopened.user().lastUseDate, "02-03-1991");
    // Two records come before the names, so Baker is 3, Young 4, Zeller 5 and Adams 6; in
    // alphabetical order that is 6, 3, 4, 5.
    EXPECT_EQ(testing_support::filedOrder(reopened), (std::vector<int>{6, 3, 4, 5}));
    EXPECT_EQ(std::filesystem::file_size(book.dir() / store::kRecordFile),
              6u * store::kRecordLength);
}

TEST(AddImportedNames, LeavesTheCountAndTheOrderAsTheyWereWhenTheSaveFails) {
    FilingBook book;
    book.write({person("Baker")});
    const std::string user = book.file(store::kUserDataFile);
    const std::string records = book.file(store::kRecordFile);
    const store::UserData userBefore = book.user();
    const store::SortIndex indexBefore = book.index();
    // An order that cannot be replaced: the save fails before anything is decided.
    std::filesystem::remove(book.dir() / store::kSortIndexFile);
    // A directory under this name cannot be replaced by a file, so saving the order fails. The
    // file has to be removed first, since it holds the name.
    std::filesystem::create_directory(book.dir() / store::kSortIndexFile);
    interchange::SourceFile file;
    file.names = {source(1, {{Field::family_name, "Adams"}})};
    EXPECT_THROW(interchange::addNames(book, interchange::planImport(book.readRecords(), file),
                                       "02-03-1991"),
                 platform::RunFailure);
    // The book in memory and its files must still agree after the failure, so both are compared
    // with what was kept above.
    EXPECT_EQ(book.user(), userBefore);
    EXPECT_EQ(book.index(), indexBefore);
    EXPECT_EQ(book.file(store::kUserDataFile), user);
    EXPECT_EQ(book.file(store::kRecordFile), records) << "the names written are taken back";
}

} // namespace
