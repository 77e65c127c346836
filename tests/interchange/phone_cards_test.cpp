// Cards as phones and address programs write them (tests/interchange/cards, invented people).
#include "interchange/csv.hpp"
#include "interchange/malformed_input.hpp"
#include "interchange/vcard.hpp"
#include "support/book_fixture.hpp"

#include <gtest/gtest.h>

namespace {

using store::Field;

const std::filesystem::path kCards = KARDELLO_CARDS_DIR;

struct Expected {
    const char* file;
    int card;
    int line;
    std::vector<std::pair<Field, const char*>> fields; // the others are empty
    std::vector<const char*> notes;
};

void expectName(const interchange::SourceFile& read, const Expected& c) {
    ASSERT_LT(c.card, static_cast<int>(read.names.size()));
    const interchange::SourceName& name = read.names[c.card];
    EXPECT_EQ(name.line, c.line);
    for (int i = 0; i < store::kFieldCount; ++i) {
        const auto field = static_cast<Field>(i);
        const auto expected = std::find_if(c.fields.begin(), c.fields.end(),
                                           [&](const auto& f) { return f.first == field; });
        EXPECT_EQ(name.fields[i], expected == c.fields.end() ? "" : expected->second)
            << "field " << i;
    }
    EXPECT_EQ(name.notes, std::vector<std::string>(c.notes.begin(), c.notes.end()));
}

TEST(PhoneCards, ReadAsTheUserSeesThemOnThePhone) {
    const Expected cases[] = {
        {"android-2.1-quoted-printable.vcf",
         0,
         1,
         {{Field::title, "Pani"},
          {Field::first_name, "Zofia"},
          {Field::family_name, "\u0141ukasiewicz"},
          {Field::street_no, "27"},
          {Field::street, "Ko\u015bciuszki Street"},
          {Field::town, "Wilno"},
          {Field::province, "ON"},
          {Field::postal_code, "K0J 2N0"},
          {Field::home_area, "613"},
          {Field::home_phone, "555-0177"},
          {Field::work_area, "613"},
          {Field::work_phone, "555-0178"},
          {Field::birthday, "July 4 1958"},
          // The quoted-printable soft line break joins the lines.
          {Field::note, "Makes pierogi, brings \u017curek in winter; call before noon"}},
         {"telephone +48 600 555 010 left out", "telephone (613) 555-0179 left out"}},
        // Only cell phones: the preferred one would be the home number, but it does not fit the
        // field, and the card has no note.
        {"android-2.1-quoted-printable.vcf",
         1,
         18,
         {{Field::first_name, "J\u00fcrgen"},
          {Field::family_name, "M\u00fcller"},
          {Field::note, "Cell: 0170 5550100"}},
         {"telephone 0170 5550100 is too long for the telephone fields: written in the note",
          "telephone 0170 5550101 left out"}},
        // A 3.0 card without CHARSET, item groups with Apple's labels, a folded photo.
        {"iphone-3.0.vcf",
         0,
         1,
         {{Field::title, "Mme"},
          {Field::first_name, "Am\u00e9lie"},
          {Field::family_name, "C\u00f4t\u00e9"},
          {Field::spouse, "\u00c9tienne"},
          {Field::street_no, "1200"},
          {Field::street, "rue Saint-Denis"},
          {Field::town, "Montr\u00e9al"},
          {Field::province, "QC"},
          {Field::postal_code, "H2X 3J6"},
          {Field::country, "Canada"},
          {Field::home_area, "514"},
          {Field::home_phone, "555-0124"},
          {Field::work_area, "514"},
          {Field::work_phone, "555-0126"},
          {Field::birthday, "March 15"},
          {Field::anniversary, "Aug 18 2001"},
          {Field::note, "Croissants on Saturdays, pain au chocolat\nfor the children"}},
         {"company Boulangerie du Coin left out", "telephone (514) 555-0123 left out",
          "telephone 514 555 0125 left out"}},
        // No VERSION line; a folded note; a cell phone where the book has home and work.
        {"no-version.vcf",
         0,
         1,
         {{Field::first_name, "Th\u1ecb H\u1eb1ng"},
          {Field::family_name, "Nguy\u1ec5n"},
          {Field::street_no, "3300"},
          {Field::street, "Kingsway"},
          {Field::town, "Vancouver"},
          {Field::province, "BC"},
          {Field::postal_code, "V5R 5K6"},
          {Field::home_area, "604"},
          {Field::home_phone, "555-0160"},
          {Field::work_area, "604"},
          {Field::work_phone, "555-0161"},
          {Field::note, "Met at the spring market; teaches the Tuesday cooking class at the "
                        "community centre on Kingsway"}},
         {}},
        // A company: no N, filed under its name.
        {"no-version.vcf",
         1,
         10,
         {{Field::family_name, "Harbour Lights Pharmacy"},
          {Field::work_area, "902"},
          {Field::work_phone, "555-0190"}},
         {}},
        {"program-4.0.vcf",
         0,
         1,
         {{Field::first_name, "Oskar"},
          {Field::family_name, "Lindgren"},
          {Field::spouse, "Britt"},
          {Field::street_no, "1420"},
          {Field::street, "Lake Road"},
          {Field::town, "Thunder Bay"},
          {Field::province, "ON"},
          {Field::postal_code, "P7B 5E1"},
          {Field::home_area, "807"},
          {Field::home_phone, "555-0133"},
          {Field::birthday, "midsummer"},
          {Field::anniversary, "Jun 30 1985"}},
         {"telephone +1-807-555-0134 left out"}},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " card " + std::to_string(c.card));
        expectName(interchange::readVcardFile(testing_support::readFile(kCards / c.file)), c);
    }
}

// The CSV exports of the address books people use, read by their header names.
TEST(PhoneCards, ReadTheTablesOfAddressBooksByTheirHeaders) {
    const Expected cases[] = {
        // Google Contacts (its 2023 format): numbered phone, address, relation and event columns,
        // the labels beside them, two numbers in one cell.
        {"google-contacts.csv",
         0,
         2,
         {{Field::title, "Mme"},
          {Field::first_name, "Am\u00e9lie"},
          {Field::family_name, "C\u00f4t\u00e9"},
          {Field::spouse, "\u00c9tienne"},
          {Field::street_no, "1200"},
          {Field::street, "rue Saint-Denis"},
          {Field::town, "Montr\u00e9al"},
          {Field::province, "QC"},
          {Field::postal_code, "H2X 3J6"},
          {Field::country, "Canada"},
          {Field::home_area, "514"},
          {Field::home_phone, "555-0124"},
          {Field::birthday, "March 15"},
          {Field::anniversary, "Aug 18 2001"},
          {Field::note, "Croissants on Saturdays"}},
         {"nickname Mimi left out", "company Boulangerie du Coin left out",
          "telephone +1 514-555-0123 left out", "telephone (514) 555-0125 left out"}},
        {"google-contacts.csv",
         1,
         5,
         {{Field::first_name, "\u0418\u0432\u0430\u043d"},
          {Field::family_name, "\u0418\u0432\u0430\u043d\u043e\u0432"},
          {Field::home_phone, "555-0177"},
          {Field::note, "Work: +7 495 555-01-23"}},
         {"middle name \u0418\u0432\u0430\u043d\u043e\u0432\u0438\u0447 left out",
          "telephone +7 495 555-01-23 is too long for the telephone fields: written in the note"}},
        // Outlook: every value quoted, Windows-1252, 0/0/00 for no date, M/D/YYYY dates.
        {"outlook.csv",
         0,
         2,
         {{Field::title, "Dr."},
          {Field::first_name, "Michael"},
          {Field::family_name, "Br\u00fcning"},
          {Field::spouse, "Anna"},
          {Field::street, "Frauenstra\u00dfe 128"},
          {Field::town, "Ulm"},
          {Field::postal_code, "89073"},
          {Field::country, "Deutschland"},
          {Field::birthday, "June 1 1970"},
          {Field::note, "Met at the fair in Hannover"}},
         {"middle name Johannes left out", "company Ulmer Werkzeug GmbH left out",
          "department Vertrieb left out", "job title Sales engineer left out",
          "telephone +49 731 1754 6691 is too long for the telephone fields: left out",
          "telephone +49 170 5550100 is too long for the telephone fields: left out"}},
        {"outlook.csv",
         1,
         3,
         {{Field::first_name, "Mary"},
          {Field::family_name, "Whitcombe"},
          {Field::street_no, "41"},
          {Field::street, "Gore Street East"},
          {Field::town, "Perth"},
          {Field::province, "ON"},
          {Field::postal_code, "K7H 1H9"},
          {Field::country, "Canada"},
          {Field::home_area, "613"},
          {Field::home_phone, "555-0142"},
          {Field::work_area, "613"},
          {Field::work_phone, "555-0190"},
          {Field::birthday, "Mar 3 1962"}, // the field holds 11 characters
          {Field::anniversary, "Jun 21 1986"}},
         {}},
        // Thunderbird: a comma after every row, the birthday in three columns.
        {"thunderbird.csv",
         0,
         2,
         {{Field::first_name, "Oskar"},
          {Field::family_name, "Lindgren"},
          {Field::street_no, "1420"},
          {Field::street, "Lake Road"},
          {Field::town, "Thunder Bay"},
          {Field::province, "ON"},
          {Field::postal_code, "P7B 5E1"},
          {Field::country, "Canada"},
          {Field::home_area, "807"},
          {Field::home_phone, "555-0133"},
          {Field::work_area, "807"},
          {Field::work_phone, "555-0134"},
          {Field::birthday, "July 4 1958"},
          {Field::note, "Plays the fiddle"}},
         {}},
        {"thunderbird.csv",
         1,
         3,
         {{Field::family_name, "Harbour Lights Pharmacy"},
          {Field::work_area, "902"},
          {Field::work_phone, "555-0190"}},
         {}},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " row " + std::to_string(c.card));
        expectName(interchange::readCsvFile(testing_support::readFile(kCards / c.file)), c);
    }
    // What the book has no field for is told once for the whole table.
    const std::pair<const char*, std::vector<std::string>> told[] = {
        {"google-contacts.csv",
         {"columns the book has no field for, passed over: Labels, E-mail 1 - Label, E-mail 1 - "
          "Value, Address 1 - Formatted"}},
        {"outlook.csv",
         {"the file is not UTF-8: read as Windows-1252",
          "columns the book has no field for, passed over: E-mail Address, E-mail Type, E-mail "
          "Display Name, Gender, Priority, Private, Sensitivity"}},
        {"thunderbird.csv", {"columns the book has no field for, passed over: Primary Email"}},
    };
    for (const auto& [file, notes] : told) {
        SCOPED_TRACE(file);
        EXPECT_EQ(interchange::readCsvFile(testing_support::readFile(kCards / file)).notes, notes);
    }
}

TEST(PhoneCards, ReadTextThatIsNotUtf8AsWindows1252) {
    const auto read = interchange::readVcardFile(
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lef\xe8vre;Ren\xe9\r\n"
        "NOTE;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:caf=E9\r\nEND:VCARD\r\n");
    ASSERT_EQ(read.names.size(), 1u);
    EXPECT_EQ(read.names[0][Field::family_name], "Lef\u00e8vre");
    EXPECT_EQ(read.names[0][Field::first_name], "Ren\u00e9");
    EXPECT_EQ(read.names[0][Field::note], "caf\u00e9"); // a CHARSET is read as it says
    EXPECT_EQ(read.names[0].notes,
              std::vector<std::string>{"its text is not UTF-8: read as Windows-1252"});
}

} // namespace
