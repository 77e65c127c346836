// Export the demo book, import it into a new book: every name comes back byte for byte, at the
// same place in the order.
#include "interchange/csv.hpp"
#include "interchange/export_book.hpp"
#include "interchange/import_plan.hpp"
#include "interchange/vcard.hpp"
#include "store/new_book.hpp"
#include "support/store_fixture.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace {

const std::filesystem::path kDemo = KARDELLO_DEMO_DIR;

// The records in alphabetical order, positions 1 to recordCount.
std::vector<std::string> inOrder(store::Book& book) {
    const auto records = book.readRecords();
    std::vector<std::string> out;
    for (int p = 1; p <= book.user().recordCount; ++p) {
        // Places and record numbers both count from 1, while the vector starts at 0: position[p]
        // is the number of the record in place p, so the 1 comes off that number and not off p.
        const auto& r = records.at(book.index().position[p] - 1);
        out.emplace_back(r.bytes.begin(), r.bytes.end());
    }
    return out;
}

TEST(DemoRoundTrip, GivesBackEveryRecordInItsPlace) {
    testing_support::FilingBook demo;
    // The book is loaded from copies in a directory of the test's own, and they have to be in
    // place before load.
    for (auto name : {store::kRecordFile, store::kUserDataFile, store::kSortIndexFile})
        std::filesystem::copy_file(kDemo / name, demo.dir() / name);
    demo.load();
    using interchange::VcardVersion;
    // The first three leave format at its default, which has to be vCard, as their text goes to
    // readVcardFile below.
    for (const interchange::ExportOptions& options : {
             interchange::ExportOptions{.version = VcardVersion::v4_0},
             interchange::ExportOptions{.version = VcardVersion::v3_0},
             interchange::ExportOptions{.version = VcardVersion::v2_1},
             interchange::ExportOptions{.format = interchange::Format::csv},
         }) {
        SCOPED_TRACE(options.format == interchange::Format::csv
                         ? "csv"
                         : std::string(interchange::versionText(options.version)));
        const auto exported = interchange::exportBook(demo, options);
        EXPECT_EQ(exported.names, 60);
        const auto file = options.format == interchange::Format::csv
                              ? interchange::readCsvFile(exported.text)
                              : interchange::readVcardFile(exported.text);
        testing_support::TempDir dir;
        store::writeNewBook(dir.path(), "12-22-2026");
        store::Book fresh(dir.path());
        fresh.load();
        const auto plan = interchange::planImport(fresh.readRecords(), file);
        // An empty list means that no value was cut, no character replaced and no name left out,
        // since planImport writes a note for these.
        EXPECT_TRUE(plan.notes.empty()) << ::testing::PrintToString(plan.notes);
        interchange::addNames(fresh, plan, "12-22-2026");

        // A second Book on the same directory reads what addNames saved, so the comparison covers
        // the files and not the state that fresh holds in memory.
        store::Book reopened(dir.path());
        reopened.load();
        EXPECT_EQ(inOrder(reopened), inOrder(demo));
        EXPECT_EQ(reopened.index().letterStart, demo.index().letterStart);
    }
}

TEST(DemoRoundTrip, ExportsTheOwnersEntryOnlyWhenAsked) {
    testing_support::FilingBook demo;
    for (auto name : {store::kRecordFile, store::kUserDataFile, store::kSortIndexFile})
        std::filesystem::copy_file(kDemo / name, demo.dir() / name);
    demo.load();
    const auto without = interchange::exportBook(demo, {.format = interchange::Format::csv});
    const auto with =
        interchange::exportBook(demo, {.format = interchange::Format::csv, .withOwner = true});
    EXPECT_EQ(with.names, without.names + 1);
    // The row after the header.
    const std::string_view first = std::string_view(with.text).substr(with.text.find("\r\n") + 2);
    // The owner's row comes right after the header, ahead of the names; its first value is the
    // empty title.
    EXPECT_TRUE(first.starts_with("\"\",\"use F2\",\"MY OWN ENTRY\"")) << with.text.substr(0, 300);
    EXPECT_EQ(with.text.find("KARDELLO"), std::string::npos); // record 1 heads the book only
}

} // namespace
