#include "support/book_fixture.hpp"

#include "platform/run_failure.hpp"
#include "store/new_book.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using platform::RunFailure;
using testing_support::TempDir;

TEST(NewBook, AFailedWriteTakesBackWhatItWrote) {
    TempDir dir;
    // The user data file is the last written: a link to a directory that does not exist makes
    // exactly that write fail, after the other two are on the disk.
    fs::create_symlink(dir.path() / "missing" / "Udat.kdl", dir.path() / "Udat.kdl");
    EXPECT_THROW(store::writeNewBook(dir.path(), "01-05-2026"), RunFailure);
    EXPECT_FALSE(fs::exists(dir.path() / "kdl.kdl"));
    EXPECT_FALSE(fs::exists(dir.path() / "Order.kdl"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "Udat.kdl")); // not ours: left alone
}

} // namespace
