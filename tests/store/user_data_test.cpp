#include "support/book_fixture.hpp"

#include "platform/run_failure.hpp"
#include "store/user_data.hpp"

#include <gtest/gtest.h>

namespace {

using platform::RunFailure;
using store::UserData;
using testing_support::TempDir;

UserData sample() {
    UserData data;
    data.recordCount = 245;
    data.sortedCount = 245;
    data.memo = "Buy stamps";
    data.labelGap = 5;
    return data;
}

TEST(UserDataFile, WritesTheFiftyFourByteExample) {
    const std::string bytes = store::formatUserData(sample(), "05-30-1990");
    EXPECT_EQ(bytes, "\"05-30-1990\",245,245,\"Buy stamps\",5,0,0,7,7,1,15,0,5\r\n");
    EXPECT_EQ(bytes.size(), 54u);
}

TEST(UserDataFile, RoundTripsMemosThatTheFormatCanCarry) {
    for (const char* memo : {"", "call Ann, then Bob", "  two leading", "127 \x7f"}) {
        UserData data = sample();
        data.memo = memo;
        const UserData back = store::parseUserData(store::formatUserData(data, "12-22-2026"));
        EXPECT_EQ(back.memo, memo);
        EXPECT_EQ(back.lastUseDate, "12-22-2026");
        EXPECT_EQ(back.colours, data.colours);
    }
}

TEST(UserDataFile, DoubleQuoteInMemoCannotShiftTheValuesAfterIt) {
    UserData data = sample();
    data.memo = "say \"hi\"";
    const std::string bytes = store::formatUserData(data, "05-30-1990");
    EXPECT_EQ(bytes, "\"05-30-1990\",245,245,\"say 'hi'\",5,0,0,7,7,1,15,0,5\r\n");
    const UserData back = store::parseUserData(bytes);
    EXPECT_EQ(back.memo, "say 'hi'");
    EXPECT_EQ(back.labelGap, 5);
}

TEST(UserDataFile, ReadsByTheValueRules) {
    struct Case {
        const char* bytes;
        const char* date;
        int count;
        const char* memo;
        int firstColour;
        int gap;
    };
    const Case cases[] = {
        {"\"05-30-1990\",245,245,\"Buy stamps\",5,0,0,7,7,1,15,0,2\r\n", "05-30-1990", 245,
         "Buy stamps", 5, 2},
        // twelve values: the label gap defaults
        {"\"05-30-1990\",3,3,\"\",5,0,0,7,7,1,15,0\r\n", "05-30-1990", 3, "", 5, 5},
        {"\"05-30-1990\",3,3,\"\",5,0,0,7,7,1,15,0,0\r\n", "05-30-1990", 3, "", 5, 5},
        // blanks before values, blanks and tabs after a closing quote
        {"  \"d\" \t, 7,  7 , \"m, with comma\"  ,4,0,0,7,7,1,15,0, 2\r\n", "d", 7, "m, with comma",
         4, 2},
        // bare texts run to the next comma or line end
        {"12-01-2025,2,2,no quotes here,5,0,0,7,7,1,15,0,5\r\n", "12-01-2025", 2, "no quotes here",
         5, 5},
        // numbers are rounded to the nearest integer, halves to even
        {"\"x\",2.6,2,\"\",4.5,0,0,7,7,1,15,0,5.5\r\n", "x", 3, "", 4, 6},
        // a Ctrl-Z ends the data; no line end needed
        {"\"x\",2,2,\"\",5,0,0,7,7,1,15,0\x1a,9", "x", 2, "", 5, 5},
        // a quoted text followed by a line end, as old files may have split the line
        {"\"x\"\r\n2,2,\"memo\"\r\n5,0,0,7,7,1,15,0,5", "x", 2, "memo", 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const UserData data = store::parseUserData(c.bytes);
        EXPECT_EQ(data.lastUseDate, c.date);
        EXPECT_EQ(data.recordCount, c.count);
        EXPECT_EQ(data.memo, c.memo);
        EXPECT_EQ(data.colours.numbers[0], c.firstColour);
        EXPECT_EQ(data.labelGap, c.gap);
    }
}

TEST(UserDataFile, ShortOrDamagedFilesAreRunFailures) {
    const char* cases[] = {
        "",
        "\"05-30-1990\",245,245,\"Buy stamps\",5,0,0,7,7,1,15\r\n", // eleven values
        "\"05-30-1990\",245,245,\"Buy stamps",                      // memo never closed
        "\"05-30-1990\",many,245,\"\",5,0,0,7,7,1,15,0,5\r\n",      // not a number
        "\"05-30-1990\",501,245,\"\",5,0,0,7,7,1,15,0,5\r\n",       // more names than a book holds
        "\"05-30-1990\",-1,0,\"\",5,0,0,7,7,1,15,0,5\r\n",
        "\"05-30-1990\",2,2,\"\",5,0,0,7,7,1,15,99999\r\n",   // beyond 16 bits
        "\x1a\"05-30-1990\",2,2,\"\",5,0,0,7,7,1,15,0,5\r\n", // Ctrl-Z before anything
    };
    for (const char* bytes : cases)
        EXPECT_THROW(store::parseUserData(bytes), RunFailure) << bytes;
}

TEST(UserDataFile, SaveReplacesTheFileAndAFailedSaveKeepsTheOld) {
    TempDir dir;
    EXPECT_THROW(store::loadUserData(dir.path()), RunFailure);

    store::saveUserData(dir.path(), sample(), "05-30-1990");
    EXPECT_EQ(store::loadUserData(dir.path()).lastUseDate, "05-30-1990");

    // The date written is the date of the save, never the one loaded.
    UserData loaded = store::loadUserData(dir.path());
    store::saveUserData(dir.path(), loaded, "12-22-2026");
    const std::string good = testing_support::readFile(dir.path() / "Udat.kdl");
    EXPECT_EQ(good.substr(0, 12), "\"12-22-2026\"");

    // A save that cannot complete leaves the old file whole and no temporary file behind.
    const auto blocked = dir.path() / "blocked";
    std::filesystem::create_directories(blocked / "Udat.kdl" / "inside");
    EXPECT_THROW(store::saveUserData(blocked, sample(), "01-01-2027"), RunFailure);
    EXPECT_TRUE(std::filesystem::is_directory(blocked / "Udat.kdl"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(blocked), {}), 1);
    EXPECT_THROW(store::saveUserData(dir.path() / "missing", sample(), "01-01-2027"), RunFailure);
    EXPECT_EQ(testing_support::readFile(dir.path() / "Udat.kdl"), good);
}

} // namespace
