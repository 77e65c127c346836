/*
 * Checks how a format is chosen on the way in and on the way out. For input, isVcardFile trusts a
 * known extension first and looks at the text only when the name settles nothing. For output,
 * writtenFormat looks up an exact name and gives nullopt for others.
 */
#include "interchange/formats.hpp"

#include <gtest/gtest.h>

namespace {

// Used under both .csv and unknown names, so the same bytes show when the name decides and when
// the content does.
constexpr std::string_view kCard = "BEGIN:VCARD\r\nN:Lee;Ann;;;\r\nEND:VCARD\r\n";

TEST(Formats, AVcardFileIsToldByItsNameElseByItsFirstLine) {
    struct Case {
        std::string_view name, bytes;
        bool vcard;
    };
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
        // BEGIN:VCAR is false because the whole marker is needed, and BEGIN:VCARD on a second line
        // does not count after other text.
        EXPECT_EQ(interchange::isVcardFile(c.name, c.bytes), c.vcard);
    }
}

TEST(Formats, TheExportWritesTheFormatsOfTheTable) {
    EXPECT_EQ(interchange::writtenFormat("vcard"), interchange::Format::vcard);
    EXPECT_EQ(interchange::writtenFormat("csv"), interchange::Format::csv);
    EXPECT_EQ(interchange::writtenFormat("ics"), interchange::Format::ics);
    // Names are matched in lower case only, unlike file extensions, and an extension such as vcf
    // is no format name.
    EXPECT_EQ(interchange::writtenFormat("VCARD"), std::nullopt);
    EXPECT_EQ(interchange::writtenFormat("vcf"), std::nullopt);
    EXPECT_EQ(interchange::writtenFormatNames(), "vcard, csv or ics");
}

} // namespace
