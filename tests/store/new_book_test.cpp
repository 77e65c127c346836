#include "support/book_fixture.hpp"

#include "platform/run_failure.hpp"
#include "store/atomic_file.hpp"
#include "store/new_book.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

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

TEST(ReplaceFile, WritesThroughALinkToTheFileItPointsAt) {
    TempDir dir;
    fs::create_directory(dir.path() / "elsewhere");
    testing_support::writeFile(dir.path() / "elsewhere" / "Udat.kdl", "old");
    fs::create_symlink(dir.path() / "elsewhere" / "Udat.kdl", dir.path() / "Udat.kdl");
    store::replaceFile(dir.path() / "Udat.kdl", "new");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "Udat.kdl"));
    EXPECT_EQ(testing_support::readFile(dir.path() / "elsewhere" / "Udat.kdl"), "new");
}

TEST(ReplaceFile, RefusesAReadOnlyFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "running as root: every file is writable";
    TempDir dir;
    const auto locked = dir.path() / "Order.kdl";
    testing_support::writeFile(locked, "kept");
    fs::permissions(locked, fs::perms::owner_read);
    EXPECT_THROW(store::replaceFile(locked, "lost"), RunFailure);
    EXPECT_EQ(testing_support::readFile(locked), "kept");
}

} // namespace
