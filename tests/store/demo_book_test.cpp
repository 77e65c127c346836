/*
 * Holds the demo book to what the program itself would write: it loads with all its records filed,
 * its record file has exactly the counted length, and a redo gives the same order file.
 */
#include "support/store_fixture.hpp"

#include "store/alphabetize.hpp"
#include "store/new_book.hpp"
#include "store/user_data.hpp"

#include <gtest/gtest.h>

namespace {

using testing_support::FilingBook;
using testing_support::readFile;
using testing_support::TempDir;

const std::filesystem::path kDemo = KARDELLO_DEMO_DIR;

TEST(DemoBook, IsABookWhoseOrderARedoReproduces) {
    FilingBook book;
    // The redo below works on this copy, so the demo's own files stay as they are.
    for (auto name : {store::kRecordFile, store::kUserDataFile, store::kSortIndexFile})
        std::filesystem::copy_file(kDemo / name, book.dir() / name);
    book.load();
    const auto& user = book.user();
    EXPECT_EQ(user.sortedCount, user.recordCount);
    EXPECT_EQ(std::filesystem::file_size(kDemo / store::kRecordFile),
              static_cast<std::uintmax_t>(user.recordCount) * store::kRecordLength);

    // The two leading records must equal those of a new book.
    TempDir fresh;
    store::writeNewBook(fresh.path(), "12-22-2026");
    EXPECT_EQ(book.file(store::kRecordFile).substr(0, 2 * store::kRecordLength),
              readFile(fresh.path() / store::kRecordFile));

    book.redoAlphabeticalOrder(book.log);
    EXPECT_EQ(book.file(store::kSortIndexFile), readFile(kDemo / store::kSortIndexFile));
}

} // namespace
