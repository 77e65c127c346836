#include "kit/progress_screen.hpp"

#include "store/alphabetize.hpp"
#include "support/book_fixture.hpp"
#include "support/store_fixture.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using kit::ProgressScreen;
using platform::Attr;
using testing_support::appendNames;
using testing_support::Book;
using testing_support::heldIndex;
using testing_support::person;

const std::string kMessage = " Your names are being alphabetized... please wait. ";

std::string padded(std::string_view text, std::size_t width) {
    std::string out(text);
    out.resize(width, ' ');
    return out;
}

// A book of Adams and Clark with Baker waiting to be filed, filed through the progress screen.
struct FiledBook : Book {
    FiledBook() {
        testing_support::writeBook(dir.path(), {person("Adams"), person("Clark")});
        load();
        appendNames(program, {person("Baker")});
        ProgressScreen progress(program.screen);
        testing_support::fileNewRecords(program, progress);
    }
};

TEST(ProgressScreen, ShowsTheMessageAndTheNamesInTheirColours) {
    FiledBook book;
    const auto& screen = book.machine.console;
    const auto frame = Attr{5, 0}, regular = Attr{0, 7};
    EXPECT_EQ(screen.rowText(1, 32, 48), " 5 names in use. ") << screen.dump();
    for (int row = 10; row <= 16; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(screen.attrAt(row, 11), (Attr{0, 0}));
        EXPECT_EQ(screen.attrAt(row, 69), (Attr{0, 0}));
        if (row == 13) continue;
        EXPECT_EQ(screen.rowText(row, 12, 68), std::string(57, ' '));
        EXPECT_EQ(screen.attrAt(row, 12), regular);
        EXPECT_EQ(screen.attrAt(row, 68), regular);
    }
    EXPECT_EQ(screen.rowText(13, 12, 68), "   " + kMessage + "   ");
    EXPECT_EQ(screen.attrAt(13, 14), regular);
    EXPECT_EQ(screen.attrAt(13, 15), frame);
    EXPECT_EQ(screen.attrAt(13, 65), frame);
    EXPECT_EQ(screen.attrAt(13, 66), regular);
    // The name being filed, and the last one it was compared with: 20 characters between blanks.
    EXPECT_EQ(screen.rowText(5, 29, 52), "  " + padded("Baker", 20) + "  ");
    EXPECT_EQ(screen.rowText(7, 29, 52), "  " + padded("Clark", 20) + "  ");
    for (int row : {5, 7})
        for (int col : {30, 51})
            EXPECT_EQ(screen.attrAt(row, col), frame) << row << "," << col;
}

TEST(ProgressScreen, IsSentOnceWhenDrawnThenWhenTheBackendSeesFit) {
    FiledBook book;
    const auto& console = book.machine.console;
    EXPECT_EQ(console.flushes, 1);
    // Baker filed and compared twice: too few reports to look at the clock.
    EXPECT_EQ(console.flushDueAsked, 0);
}

// A long run draws names only when a flush is due, looking at the clock now and then, and ends
// showing the last names whatever was due.
TEST(ProgressScreen, DrawsOnlyWhatIsSentAndEndsWithTheLastNames) {
    for (const bool due : {false, true}) {
        SCOPED_TRACE(due);
        Book book;
        std::vector<store::AddressRecord> names;
        for (int i = 0; i < 60; ++i)
            names.push_back(person("Name" + std::to_string(100 + i)));
        testing_support::writeBook(book.dir.path(), {person("Adams")});
        book.load();
        appendNames(book.program, names); // in order: each is compared with all before it
        auto& console = book.machine.console;
        console.flushIsDue = due;
        ProgressScreen progress(book.program.screen);
        testing_support::fileNewRecords(book.program, progress);
        // 60 filed, each compared with the N names before it: 60 + 1770 reports, a look every 64.
        constexpr int kLooks = (60 + 59 * 60 / 2) / 64;
        EXPECT_EQ(console.flushDueAsked, kLooks);
        EXPECT_EQ(console.flushes, 1 + (due ? kLooks : 0));
        EXPECT_EQ(console.rowText(5, 29, 52), "  " + padded("Name159", 20) + "  ");
        EXPECT_EQ(console.rowText(7, 29, 52), "  " + padded("Name158", 20) + "  ");
    }
}

TEST(ProgressScreen, RunWithNothingToFileStillShowsOverAStaleScreen) {
    Book book;
    testing_support::writeBook(book.dir.path(), {person("Adams")});
    book.load();
    heldIndex(book.program).lastFiledRecord = book.program.user().recordCount;
    book.machine.console.put(5, 30, "stale", {7, 0});
    ProgressScreen progress(book.program.screen);
    testing_support::fileNewRecords(book.program, progress);

    EXPECT_EQ(book.machine.console.rowText(13, 15, 65), kMessage);
    EXPECT_EQ(book.machine.console.rowText(5), std::string(80, ' '));
}

// Every report in the order of the run, filing and compared names alike.
struct ReportLog final : store::FilingProgress {
    void begin() override {}
    void filing(std::string_view familyName) override { reports.emplace_back(5, familyName); }
    void comparing(std::string_view familyName) override { reports.emplace_back(7, familyName); }
    std::vector<std::pair<int, std::string>> reports; // row shown on, name
};

// The compared names of one scan come together; the screen must still draw at every 64th report
// the names as they stood at that report.
TEST(ProgressScreen, LooksFallOnTheReportsTheyWouldFallOnOneByOne) {
    std::vector<store::AddressRecord> names;
    std::mt19937 random(5);
    for (int i = 0; i < 150; ++i)
        names.push_back(person("Name" + std::to_string(random() % 90)));
    const auto filed = [&](store::FilingProgress* log) {
        Book book;
        testing_support::writeBook(book.dir.path(), {person("Adams"), person("Zane")});
        book.load();
        appendNames(book.program, names);
        book.machine.console.puts.clear();
        ProgressScreen progress(book.program.screen);
        testing_support::fileNewRecords(book.program, log ? *log : progress);
        std::vector<std::pair<int, std::string>> shown;
        for (const auto& put : book.machine.console.puts)
            if (put.col == ProgressScreen::kNameColumn && put.row > 1)
                shown.push_back({put.row, put.text});
        return shown;
    };
    ReportLog log;
    filed(&log);
    std::vector<std::pair<int, std::string>> expected;
    std::string current[8];
    for (std::size_t i = 0; i < log.reports.size(); ++i) {
        current[log.reports[i].first] = " " + log.reports[i].second + " ";
        if ((i + 1) % 64 != 0) continue;
        for (int row : {5, 7})
            if (!current[row].empty()) expected.push_back({row, current[row]});
    }
    for (int row : {5, 7})
        expected.push_back({row, current[row]});
    ASSERT_GT(expected.size(), 20u);
    EXPECT_EQ(filed(nullptr), expected);
}

} // namespace
