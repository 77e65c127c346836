/*
 * Checks both forms of isBookFile. Given a path and a book's folder, the answer depends on which
 * file the path reaches, so links count and a file of the same name in another folder does not.
 * Given a bare name, only an exact match counts, capitals included.
 */
#include "store/book_files.hpp"

#include "support/book_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

TEST(BookFiles, EachOfTheThreeUnderAnyNameAndNothingElse) {
    TempDir dir;
    const fs::path book = dir.path() / "book";
    const fs::path elsewhere = dir.path() / "elsewhere";
    fs::create_directories(book);
    fs::create_directories(elsewhere);
    for (const char* name : {"kdl.kdl", "Order.kdl", "Udat.kdl", "Sync.kdl", "notes.txt"})
        testing_support::writeFile(book / name, name);
    testing_support::writeFile(elsewhere / "kdl.kdl", "another book's");
    // Neither this link nor the hard link below bears a book file's name, so comparing names would
    // miss both.
    fs::create_symlink(book / "Udat.kdl", elsewhere / "link");
    ASSERT_EQ(::link((book / "Order.kdl").c_str(), (elsewhere / "hard").c_str()), 0);

    struct Case {
        fs::path file;
        bool isBookFile;
    };
    const Case cases[] = {
        {book / "kdl.kdl", true},       {book / "Order.kdl", true},  {book / "Udat.kdl", true},
        {book / "." / "kdl.kdl", true}, {elsewhere / "link", true},  {elsewhere / "hard", true},
        {book / "Sync.kdl", false},     {book / "notes.txt", false}, {book / "missing.kdl", false},
        {elsewhere / "kdl.kdl", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(store::isBookFile(c.file, book), c.isBookFile);
    }

    // No folder is given here and nothing is looked up on the disk by the test: the name alone
    // decides.
    for (const char* name : {"kdl.kdl", "Order.kdl", "Udat.kdl"})
        EXPECT_TRUE(store::isBookFile(name)) << name;
    for (const char* name : {"Sync.kdl", ".kardello-commit", "KDL.KDL", "kdl.kdl.new", ""})
        EXPECT_FALSE(store::isBookFile(name)) << name;
}

} // namespace
