#include "interchange/csv.hpp"

#include "interchange/malformed_input.hpp"
#include "interchange/round_trip.hpp"
#include "support/book_fixture.hpp"

#include <gtest/gtest.h>

namespace {

using store::Field;

// Written out in full so that a renamed, missing or reordered column fails here instead of passing
// unseen through the round trip, where writer and reader would change together.
const char* const kHeader = "title,first_name,family_name,spouse,po_box,street_no,street,town,"
                            "province,country,postal_code,home_area,home_phone,work_area,"
                            "work_phone,birthday,anniversary,note\r\n";

TEST(CsvWriter, WritesTheHeaderAndOneQuotedRowPerName) {
    EXPECT_EQ(interchange::csvHeader(), kHeader);
    const auto record = testing_support::makeRecord({{Field::first_name, "Helen"},
                                                     {Field::family_name, "Whitcombe"},
                                                     {Field::note, "Say \"hi\", then\x82"}});
    // Empty fields are still written as quoted values, quotes inside a value are doubled, and code
    // page byte 0x82 leaves as é in UTF-8.
    EXPECT_EQ(interchange::formatCsvRow(record),
              "\"\",\"Helen\",\"Whitcombe\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
              "\"\",\"\",\"\",\"Say \"\"hi\"\", then\u00e9\"\r\n");
}

TEST(CsvRoundTrip, GivesBackEveryRecordByteForByte) {
    std::vector<store::AddressRecord> records = testing_support::awkwardRecords();
    const auto random = testing_support::randomRecords(400);
    records.insert(records.end(), random.begin(), random.end());
    std::string file = interchange::csvHeader();
    for (const auto& record : records)
        file += interchange::formatCsvRow(record);
    const auto read = interchange::readCsvFile(file);
    ASSERT_EQ(read.names.size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto fitted = interchange::fitName(read.names[i]);
        // Compared as bytes, so the padding of the fields has to come back too, not just the text.
        ASSERT_EQ(std::string(fitted.record.bytes.begin(), fitted.record.bytes.end()),
                  std::string(records[i].bytes.begin(), records[i].bytes.end()))
            << i;
        EXPECT_EQ(read.names[i].line, static_cast<int>(i) + 2);
    }
}

// The field is free text and keeps what the row says; a date the book cannot read is told.
TEST(CsvReader, TellsABirthdayOrAnniversaryThatReadsAsNoDate) {
    const auto read = interchange::readCsvFile("family_name,birthday,anniversary\r\n"
                                               "Lee,June 1,6/21/1986\r\n"
                                               "Kim,15/06/1970,Feb 30\r\n");
    ASSERT_EQ(read.names.size(), 2u);
    EXPECT_TRUE(read.names[0].notes.empty());
    EXPECT_EQ(read.names[1][Field::birthday], "15/06/1970");
    EXPECT_EQ(read.names[1].notes,
              (std::vector<std::string>{"birthday 15/06/1970 reads as no date: kept as text",
                                        "anniversary Feb 30 reads as no date: kept as text"}));
}

TEST(CsvReader, TakesTheColumnsItNamesInAnyOrderAndCase) {
    const auto read = interchange::readCsvFile(
        "\xEF\xBB\xBF"
        "Family_Name, first_name ,note\r\n"
        "Lee,Ann,\"two\r\nlines\"\r\n"
        ",,\r\n" // a row of nothing, as spreadsheets leave at the end
        "\r\n"
        "  Kim ,Bo,\"\"\n"); // blanks are part of a value; LF alone ends a row too
    ASSERT_EQ(read.names.size(), 2u);
    EXPECT_EQ(read.names[0][Field::family_name], "Lee");
    EXPECT_EQ(read.names[0][Field::first_name], "Ann");
    EXPECT_EQ(read.names[0][Field::note], "two\r\nlines");
    EXPECT_EQ(read.names[0][Field::title], "");
    EXPECT_EQ(read.names[1][Field::family_name], "  Kim ");
    EXPECT_EQ(read.names[1].line, 6);
    EXPECT_TRUE(read.notes.empty());

    // A lone 0xE8 before a plain letter is not valid UTF-8, so the bytes are read as Windows-1252
    // and the file gets a note.
    const auto latin = interchange::readCsvFile("family_name\r\nLef\xe8vre\r\n");
    EXPECT_EQ(latin.names.at(0)[Field::family_name], "Lef\u00e8vre");
    EXPECT_EQ(latin.notes, std::vector<std::string>{"the file is not UTF-8: read as Windows-1252"});
}

TEST(CsvReader, PassesOverWhatTheBookCannotHoldAndTellsIt) {
    const auto read = interchange::readCsvFile("family_name,first_name,email,\r\n"
                                               "Lee,Ann,ann@example.org,x\r\n"
                                               "Kim\r\n"            // a row that ends early
                                               "Cho,Mi,,,,more\r\n" // one that goes on
                                               "Roe,Jo,,,,\r\n");
    std::vector<std::string> names;
    for (const auto& name : read.names)
        names.push_back(name[Field::family_name] + " " + name[Field::first_name]);
    // Kim's missing values count as empty. Roe's row has six values for four columns, just as
    // Cho's has, but its surplus is empty and does no harm; Cho's holds "more", so that row is
    // skipped.
    EXPECT_EQ(names, (std::vector<std::string>{"Lee Ann", "Kim ", "Roe Jo"}));
    // A column with an empty header is told by its place, counted from 1.
    EXPECT_EQ(read.notes, (std::vector<std::string>{"columns the book has no field for, passed "
                                                    "over: email, column 4"}));
    ASSERT_EQ(read.skipped.size(), 1u);
    EXPECT_EQ(read.skipped[0].line, 4);
    EXPECT_EQ(read.skipped[0].what, "6 values where the header names 4");
}

TEST(CsvReader, NamesTheLineOfAMalformedFile) {
    struct Case {
        const char* file;
        int line;
    };
    const Case cases[] = {
        {"e-mail,phone\r\na@b,555\r\n", 1},                   // no field of the book
        {"family_name,Family_Name\r\nLee,Lee\r\n", 1},        // twice
        {"family_name\r\nLee\r\nK\"im\r\n", 3},               // a quote inside a value
        {"family_name\r\n\"Lee\"x\r\n", 2},                   // text after a quoted value
        {"family_name\r\nLee\r\n\"Kim\r\nand no end\r\n", 3}, // a quote that never ends
        // The file's form, broken further down, is told before a header of no field.
        {"e-mail,phone\r\na@b,555\r\nK\"im,1\r\n", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            interchange::readCsvFile(c.file);
            ADD_FAILURE() << "read without a complaint";
        } catch (const interchange::MalformedInput& malformed) {
            EXPECT_EQ(malformed.line, c.line) << malformed.what();
        }
    }
}

// A line of plain values is read without the parse of each byte that a line of any other kind
// takes (a value with a doubled quote, here in the header): both give the same names.
TEST(CsvReader, ReadsALineOfPlainValuesAsALineOfAnyOther) {
    const std::string rows = "Lee,Ann,\r\n"
                             "\"Kim\",\"\",\"\"\n"
                             "\"Cho\",\"A\rB\",x\r\n"
                             "\r\n"
                             "Park, Jo ,\"a,b\"\r\n"
                             "\"Lim\"\r\n"
                             "Ng,\"Mia\"";
    const auto plain = interchange::readCsvFile("family_name,first_name,note,xy\r\n" + rows);
    const auto other =
        interchange::readCsvFile("family_name,first_name,note,\"x\"\"y\"\r\n" + rows);
    ASSERT_EQ(plain.names.size(), 6u);
    ASSERT_EQ(other.names.size(), plain.names.size());
    for (std::size_t i = 0; i < plain.names.size(); ++i) {
        EXPECT_EQ(plain.names[i].line, other.names[i].line);
        EXPECT_EQ(plain.names[i].fields, other.names[i].fields) << i;
    }
}

} // namespace
