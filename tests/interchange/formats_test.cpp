/*
 * Checks how one file format is told from another, for reading and for writing. For a file to be
 * read, isVcardFile decides from its name and, where that does not settle it, from its first line
 * that is not blank. For an export, writtenFormat turns a name into a format, and a book of one
 * person is then exported in it to see that the text is of that kind.
 */
#include "interchange/formats.hpp"

#include "commands/export_run.hpp"
#include "support/store_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::string_view kCard = "BEGIN:VCARD\r\nN:Lee;Ann;;;\r\nEND:VCARD\r\n";

TEST(Formats, AVcardFileIsToldByItsNameElseByItsFirstLine) {
    struct Case {
        std::string_view name, bytes;
        bool vcard;
    };
    // The extension is that of the file itself, so dir.vcf/names.csv is no vCard file. By content,
    // BEGIN:VCARD must stand whole at the start of the line, after a byte order mark or blanks at
    // most: BEGIN:VCAR is a letter short, and a BEGIN:VCARD in the second row of a table does not
    // count.
    const Case cases[] = {
        // The extension holds, in any case, whatever the file holds.
        {"phone.vcf", "", true},
        {"phone.VCF", "family_name\r\n", true},
        {"cards.Vcard", "", true},
        {"names.csv", kCard, false},
        {"NAMES.CSV", kCard, false},
        {"dir.vcf/names.csv", kCard, false},
        // Standard input, or a name of no format read: the first line that is not blank.
        {"-", kCard, true},
        {"-",
         "\xEF\xBB\xBF"
         "BEGIN:VCARD\r\n",
         true},
        {"-", "\r\n\n  \tBEGIN:VCARD\r\n", true},
        {"-", "begin:vcard\nfn:Ann Lee\nend:vcard\n", true},
        {"export.txt", kCard, true},
        {"export.ics", kCard, true},
        {"cards", kCard, true},
        {"-", "BEGIN,family_name\r\nVCARD,Lee\r\n", false},
        {"-", "BEGIN:VCAR", false},
        {"-", "family_name,first_name\r\nBEGIN:VCARD,Ann\r\n", false},
        {"-", "", false},
        {"-", "\r\n\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " holding " + std::string(c.bytes));
        EXPECT_EQ(interchange::isVcardFile(c.name, c.bytes), c.vcard);
    }
}

// Each name the export takes, read back from what an export under that name writes.
TEST(Formats, TheExportWritesTheFormatsOfTheTable) {
    testing_support::FilingBook book;
    // The birthday is there for the ics case, which looks for a VEVENT.
    book.write({testing_support::makeRecord({{store::Field::family_name, "Lee"},
                                             {store::Field::first_name, "Ann"},
                                             {store::Field::birthday, "June 1"}})});
    struct Case {
        const char* name;
        const char* begins; // what the file begins with
        const char* holds;  // and the name in it
    };
    const Case cases[] = {
        {"vcard", "BEGIN:VCARD\r\nVERSION:4.0\r\n", "\r\nN:Lee;Ann;;;\r\n"},
        {"csv", "title,first_name,family_name,spouse,", "\r\n\"\",\"Ann\",\"Lee\",\"\","},
        {"ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n", "\r\nBEGIN:VEVENT\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto format = interchange::writtenFormat(c.name);
        // The format is dereferenced below, so a missing one has to stop the test here.
        ASSERT_TRUE(format.has_value());
        commands::ExportRun run;
        run.format = *format;
        const std::string text = commands::exportNames(book, run).text;
        EXPECT_TRUE(text.starts_with(c.begins)) << text;
        EXPECT_NE(text.find(c.holds), std::string::npos) << text;
    }
    // Names match exactly: capitals, a trailing blank or a file extension such as vcf are not
    // taken.
    for (const char* name : {"VCARD", "vcf", "Csv", "ical", "", "csv "}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(interchange::writtenFormat(name), std::nullopt);
    }
    EXPECT_EQ(interchange::writtenFormatNames(), "vcard, csv or ics");
}

} // namespace
