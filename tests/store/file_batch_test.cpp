#include "store/file_batch.hpp"

#include "platform/run_failure.hpp"
#include "support/book_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using testing_support::entries;
using testing_support::modeOf;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

// New files as private as the book, old ones with their own mode, and a name as long as the file
// system allows (whose temporary is named by a hash).
TEST(ReplaceOwnFiles, WritesEveryFileWithTheModeItShouldHave) {
    const mode_t mask = ::umask(022);
    TempDir book, cards;
    writeFile(book.path() / "kdl.kdl", "records");
    ::chmod((book.path() / "kdl.kdl").c_str(), 0600);
    writeFile(cards.path() / "old.vcf", "old");
    ::chmod((cards.path() / "old.vcf").c_str(), 0640);
    const std::string longest = std::string(255 - 4, 'c') + ".vcf";
    const store::OwnFile files[] = {{"new.vcf", "new"}, {"old.vcf", "changed"}, {longest, "long"}};
    store::replaceOwnFiles(cards.path(), files, book.path());
    ::umask(mask);
    EXPECT_EQ(entries(cards.path()), (std::vector<std::string>{longest, "new.vcf", "old.vcf"}));
    EXPECT_EQ(readFile(cards.path() / "new.vcf"), "new");
    EXPECT_EQ(readFile(cards.path() / "old.vcf"), "changed");
    EXPECT_EQ(readFile(cards.path() / longest), "long");
    EXPECT_EQ(modeOf(cards.path() / "new.vcf"), 0600u);
    EXPECT_EQ(modeOf(cards.path() / "old.vcf"), 0640u);
}

// A link planted at any name stops the whole batch before a file changes: never written through,
// and the temporaries written so far gone.
TEST(ReplaceOwnFiles, ALinkAtANameChangesNothing) {
    TempDir book, cards;
    const fs::path outside = book.path() / "profile";
    writeFile(outside, "kept");
    writeFile(cards.path() / "a.vcf", "old");
    fs::create_symlink(outside, cards.path() / "b.vcf");
    const store::OwnFile files[] = {{"a.vcf", "new"}, {"b.vcf", "touch x #"}};
    EXPECT_THROW(store::replaceOwnFiles(cards.path(), files, book.path()), platform::RunFailure);
    EXPECT_EQ(readFile(outside), "kept");
    EXPECT_EQ(readFile(cards.path() / "a.vcf"), "old");
    EXPECT_EQ(entries(cards.path()), (std::vector<std::string>{"a.vcf", "b.vcf"}));
}

} // namespace
