// Cards as phones and address programs write them (tests/interchange/cards, invented people).
#include "interchange/csv.hpp"
#include "interchange/import_file.hpp"
#include "interchange/malformed_input.hpp"
#include "interchange/vcard.hpp"
#include "support/book_fixture.hpp"

#include <gtest/gtest.h>

namespace {

using store::Field;

// The build passes this directory in as a macro; the file names in the tables below are relative
// to it.
const std::filesystem::path kCards = KARDELLO_CARDS_DIR;

// What one card or table row should give. Both readers return a SourceFile, so the same struct and
// the same check serve vCard and CSV.
struct Expected {
    const char* file;
    int card;
    int line;
    // Text as the reader gives it, in UTF-8 and before it is fitted to the book. Łukasiewicz keeps
    // its Ł here, and a note may be longer than the 46 characters the book holds; respelling and
    // cutting come later, in planImport.
    std::vector<std::pair<Field, const char*>> fields; // the others are empty
    // The full list in the order given; an empty list means that the reader must have nothing to
    // tell.
    std::vector<const char*> notes;
};

// As kardello-import reads the file: by its name, in the text encoding its first bytes name.
interchange::SourceFile readFixture(const char* file) {
    return interchange::readImport((kCards / file).string(), false).file;
}

// Compares one name with what is expected, including the fields that should be empty. It reads
// from the caller's SourceFile by reference, so a temporary passed in the call lives long enough.
void expectName(const interchange::SourceFile& read, const Expected& c) {
    // Stops before the index below could run past the end. An ASSERT leaves only this function, so
    // the caller's loop goes on with its next case.
    ASSERT_LT(c.card, static_cast<int>(read.names.size()));
    const interchange::SourceName& name = read.names[c.card];
    EXPECT_EQ(name.line, c.line);
    // Goes through the book's fields, not through the expected list, so a value that lands in the
    // wrong field fails twice: once where it is missing and once where it should not be.
    for (int i = 0; i < store::kFieldCount; ++i) {
        const auto field = static_cast<Field>(i);
        const auto expected = std::find_if(c.fields.begin(), c.fields.end(),
                                           [&](const auto& f) { return f.first == field; });
        // A field not listed is expected to be empty. The left side is a std::string, so the
        // comparison is by content and not by pointer.
        EXPECT_EQ(name.fields[i], expected == c.fields.end() ? "" : expected->second)
            << "field " << i;
    }
    // Converted to strings for the same reason: vectors of const char* would compare addresses.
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
         {"related person urn:uuid:f81d4fae-7dec-11d0-a765-00a0c91e6bf6 left out",
          "telephone +1-807-555-0134 left out"}},
        // An iPhone's export whose line ends were converted once more (CR CR LF): a middle name,
        // a nickname, a company and a job title, a number too long for the book, a work address.
        {"iphone-crcrlf-3.0.vcf",
         0,
         1,
         {{Field::title, "Dr."},
          {Field::first_name, "Michael"},
          {Field::family_name, "Br\u00fcning"},
          {Field::street, "Frauenstra\u00dfe 128"},
          {Field::town, "Ulm"},
          {Field::postal_code, "89073"},
          {Field::country, "Deutschland"},
          {Field::note, "Met at the fair in Hannover, 2023"}},
         {"middle name Johannes left out", "nickname Micha left out",
          "company Ulmer Werkzeug GmbH left out", "department Vertrieb left out",
          "job title Sales engineer left out",
          "telephone +49 731 1754 6691 is too long for the telephone fields: left out"}},
        {"iphone-crcrlf-3.0.vcf",
         1,
         17,
         {{Field::first_name, "John F."},
          {Field::family_name, "Kennedy"},
          {Field::home_area, "617"},
          {Field::home_phone, "555-0140"},
          {Field::note, "Work: +44 20 7946 0958"}},
         {"suffix Jr. left out",
          "telephone +44 20 7946 0958 is too long for the telephone fields: written in the note"}},
        // Google Contacts' vCard export: names in Cyrillic and Greek (which the book writes in
        // Latin letters), an address labelled in a group, a cell phone as the only private number.
        {"google-3.0.vcf",
         0,
         1,
         {{Field::first_name, "\u0418\u0432\u0430\u043d"},
          {Field::family_name, "\u0418\u0432\u0430\u043d\u043e\u0432"},
          {Field::street, "\u0443\u043b. \u0422\u0432\u0435\u0440\u0441\u043a\u0430\u044f 7"},
          {Field::town, "\u041c\u043e\u0441\u043a\u0432\u0430"},
          {Field::postal_code, "125009"},
          {Field::country, "\u0420\u043e\u0441\u0441\u0438\u044f"},
          {Field::work_phone, "555-0124"},
          {Field::birthday, "May 9 1985"},
          {Field::note, "Cell: +7 916 555-01-23"}},
         {"middle name \u0418\u0432\u0430\u043d\u043e\u0432\u0438\u0447 left out",
          "telephone +7 916 555-01-23 is too long for the telephone fields: written in the note"}},
        {"google-3.0.vcf",
         1,
         12,
         {{Field::first_name, "\u0395\u03bb\u03ad\u03bd\u03b7"},
          {Field::family_name,
           "\u03a0\u03b1\u03c0\u03b1\u03b4\u03bf\u03c0\u03bf\u03cd\u03bb\u03bf\u03c5"},
          {Field::note, "\u0398\u03b5\u03c3\u03c3\u03b1\u03bb\u03bf\u03bd\u03af\u03ba\u03b7"}},
         {"telephone +30 21 0555 0101 is too long for the telephone fields: left out"}},
        // A program's 4.0 cards in the manner of RFC 6350's examples: quoted type lists,
        // telephone URIs, a date with a time, an extended address; and a name with its ALTID
        // alternative in Latin letters.
        {"program-altid-4.0.vcf",
         0,
         1,
         {{Field::first_name, "\u00c9tienne"},
          {Field::family_name, "Gagnon"},
          {Field::street_no, "1450"},
          {Field::street, "boulevard Laurier Bureau 210"},
          {Field::town, "Qu\u00e9bec"},
          {Field::province, "QC"},
          {Field::postal_code, "G1V 2M2"},
          {Field::country, "Canada"},
          {Field::work_area, "418"},
          {Field::work_phone, "555-0154"},
          {Field::birthday, "April 12"},
          {Field::anniversary, "Aug 8 2009"}},
         {"suffix ing. left out", "company Laval Outils left out", "gender M left out",
          "telephone +1-418-555-0161 left out"}},
        {"program-altid-4.0.vcf",
         1,
         15,
         {{Field::first_name, "Taro"},
          {Field::family_name, "Yamada"},
          {Field::note, "Home: +81 3 5555 0199"}},
         {"telephone +81 3 5555 0199 is too long for the telephone fields: written in the note"}},
        // KDE's KAddressBook: properties in alphabetical order, its own names for the spouse and
        // the anniversary.
        {"kde-3.0.vcf",
         0,
         1,
         {{Field::first_name, "Jan"},
          {Field::family_name, "Dvo\u0159\u00e1k"},
          {Field::spouse, "Eva"},
          {Field::street, "Dlouh\u00e1 12"},
          {Field::town, "Praha"},
          {Field::postal_code, "110 00"},
          {Field::country, "\u010cesk\u00e1 republika"},
          {Field::home_area, "613"},
          {Field::home_phone, "555-0181"},
          {Field::work_area, "613"},
          {Field::work_phone, "555-0182"},
          {Field::birthday, "Mar 2 1975"},
          {Field::anniversary, "Jun 12 2004"},
          {Field::note, "Plays chess on Thursdays"}},
         {"categories Chess club,Friends left out", "geographic position 50.0875;14.4214 left out",
          "instant messaging xmpp:jan@example.org left out", "role Treasurer left out",
          "profession Architect left out"}},
        // Outlook's 2.1 cards: a car phone, a pager, an ISDN line and faxes, which are no home
        // telephone.
        {"outlook-2.1.vcf",
         0,
         1,
         {{Field::first_name, "Mary"},
          {Field::family_name, "Whitcombe"},
          {Field::spouse, "Robert"},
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
          {Field::birthday, "Mar 3 1962"},
          {Field::anniversary, "Jun 21 1986"}},
         {"telephone (613) 555-0191 left out", "telephone (613) 555-0194 left out"}},
        {"outlook-2.1.vcf",
         1,
         18,
         {{Field::first_name, "Luc"}, {Field::family_name, "Tremblay"}},
         {"telephone (613) 555-0193 left out", "telephone (613) 555-0195 left out",
          "telephone (613) 555-0196 left out"}},
        // Nextcloud's cards (sabre/vobject): a post office box as the box's words and its number,
        // a rural route.
        {"nextcloud-3.0.vcf",
         0,
         1,
         {{Field::first_name, "Pat"},
          {Field::family_name, "Parent"},
          {Field::po_box, "12"},
          {Field::street_no, "1"},
          {Field::street, "Main Street"},
          {Field::town, "Smiths Falls"},
          {Field::province, "ON"},
          {Field::postal_code, "K7A 1A1"},
          {Field::country, "Canada"},
          {Field::home_area, "613"},
          {Field::home_phone, "555-0171"}},
         {}},
        {"nextcloud-3.0.vcf",
         1,
         11,
         {{Field::first_name, "Rita"},
          {Field::family_name, "Rural"},
          {Field::po_box, "RR 2"},
          {Field::street_no, "4410"},
          {Field::street, "County Road 29"},
          {Field::town, "Carleton Place"},
          {Field::province, "ON"},
          {Field::postal_code, "K7C 3P2"},
          {Field::work_area, "613"},
          {Field::work_phone, "555-0172"}},
         {}},
        // A day February does not have: kept as it is, and told.
        {"nextcloud-3.0.vcf",
         2,
         21,
         {{Field::first_name, "Dora"},
          {Field::family_name, "Day"},
          {Field::birthday, "2023-02-30"}},
         {"birthday 2023-02-30 reads as no date: kept as text"}},
        // A card inside a card, as Android's own vCard tests write it: both are names, the outer
        // one with the lines after the inner card too.
        {"android-2.1-nested.vcf",
         0,
         1,
         {{Field::first_name, "Pat"},
          {Field::family_name, "Parent"},
          {Field::home_area, "613"},
          {Field::home_phone, "555-0160"}},
         {}},
        {"android-2.1-nested.vcf",
         1,
         5,
         {{Field::first_name, "Chris"},
          {Field::family_name, "Child"},
          {Field::home_area, "613"},
          {Field::home_phone, "555-0161"}},
         {}},
        // A card saved as UTF-16, big-endian, with its byte order mark (a Windows editor's
        // "Unicode big endian").
        {"unicode-be-3.0.vcf",
         0,
         1,
         {{Field::first_name, "\u00c5se"},
          {Field::family_name, "S\u00f8rensen"},
          {Field::home_area, "613"},
          {Field::home_phone, "555-0151"},
          {Field::note, "Sends postcards from Troms\u00f8 \U0001f3bf"}},
         {}},
        // Android's 2.1 export: what its own rows hold, in X-ANDROID-CUSTOM.
        {"android-2.1-custom.vcf",
         0,
         1,
         {{Field::first_name, "Jan"},
          {Field::family_name, "Nov\u00e1k"},
          {Field::spouse, "Jana"},
          {Field::home_area, "613"},
          {Field::home_phone, "555-0165"},
          {Field::anniversary, "Jun 12 2004"}},
         {"nickname Honza left out", "related person Petr left out", "date 2010-09-01 left out"}},
        // An iPhone's card of a Japanese name with its reading, which the book writes in Latin
        // letters; a date and a relation of other kinds, a Skype name.
        {"iphone-phonetic-3.0.vcf",
         0,
         1,
         {{Field::first_name, "\u306f\u306a\u3053"},
          {Field::family_name, "\u3084\u307e\u3060"},
          {Field::home_area, "613"},
          {Field::home_phone, "555-0111"}},
         {"date 2015-04-01 left out", "related person \u5c71\u7530\u6d0b\u5b50 left out",
          "instant messaging skype:hanako.yamada left out"}},
        // A 4.0 card that gives the reading in SORT-AS, as RFC 6350's example does.
        {"program-sort-as-4.0.vcf",
         0,
         1,
         {{Field::first_name, "Taro"},
          {Field::family_name, "Yamada"},
          {Field::home_area, "613"},
          {Field::home_phone, "555-0112"}},
         {"geographic position geo:45.4215,-75.6972 left out"}},
        // Thunderbird's 4.0 card: a pager and a cell phone, typed as text.
        {"thunderbird-4.0.vcf",
         0,
         1,
         {{Field::first_name, "Karin"},
          {Field::family_name, "Lindqvist"},
          {Field::home_area, "807"},
          {Field::home_phone, "555-0137"},
          {Field::birthday, "Jun 15 1970"}},
         {"telephone (807) 555-0136 left out"}},
        // Cards pasted into a mail and cut short: the mail's text around them, a card without its
        // end, a quoted line inside one.
        {"mailed-and-cut.vcf",
         0,
         2,
         {{Field::first_name, "Ann"},
          {Field::family_name, "Lee"},
          {Field::home_area, "613"},
          {Field::home_phone, "555-0100"}},
         {}},
        {"mailed-and-cut.vcf",
         1,
         10,
         {{Field::first_name, "Mi"},
          {Field::family_name, "Cho"},
          {Field::work_area, "613"},
          {Field::work_phone, "555-0190"}},
         {"line 13 passed over: this is no vCard line (NAME:value)"}},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " card " + std::to_string(c.card));
        expectName(readFixture(c.file), c);
    }
    // The reading, not the signs, is what the book writes in Latin letters.
    const interchange::FittedName japanese =
        interchange::fitName(readFixture("iphone-phonetic-3.0.vcf").names.at(0));
    EXPECT_EQ(store::trimTrailingBlanks(japanese.record.field(Field::family_name)), "yamada");
    EXPECT_EQ(store::trimTrailingBlanks(japanese.record.field(Field::first_name)), "hanako");
    const auto cut =
        interchange::readVcardFile(testing_support::readFile(kCards / "mailed-and-cut.vcf"));
    EXPECT_EQ(cut.names.size(), 2u);
    ASSERT_EQ(cut.skipped.size(), 2u);
    EXPECT_EQ(cut.skipped[0].line, 1);
    EXPECT_EQ(cut.skipped[1].line, 7);
    EXPECT_EQ(cut.skipped[1].what, "this card has no END:VCARD");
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
        // Google Contacts' older format: "Phone 1 - Type", the reading of a name as "Yomi".
        {"google-legacy.csv",
         0,
         2,
         {{Field::first_name, "Luc"},
          {Field::family_name, "Tremblay"},
          {Field::work_area, "613"},
          {Field::work_phone, "555-0190"}},
         {"telephone (613) 555-0193 left out"}},
        // Dates in a day-first or a two-digit year's writing, which the book cannot read.
        {"google-legacy.csv",
         1,
         3,
         {{Field::first_name, "Ana"},
          {Field::family_name, "Duarte"},
          {Field::birthday, "15/06/1970"}},
         {"birthday 15/06/1970 reads as no date: kept as text"}},
        {"google-legacy.csv",
         2,
         4,
         {{Field::first_name, "Ben"}, {Field::family_name, "Okafor"}, {Field::birthday, "6/15/70"}},
         {"birthday 6/15/70 reads as no date: kept as text"}},
        // A pager's label; a mother and a date of another kind, which the book has no place for.
        {"google-contacts.csv",
         2,
         6,
         {{Field::first_name, "Lucia"},
          {Field::family_name, "Ferreira"},
          {Field::home_area, "613"},
          {Field::home_phone, "555-0198"}},
         {"related person Rosa left out", "date 2015-04-01 left out",
          "telephone (613) 555-0197 left out"}},
        // A Japanese name with its reading in the "Yomi" columns.
        {"google-legacy.csv",
         3,
         5,
         {{Field::first_name, "Hanako"}, {Field::family_name, "Yamada"}},
         {}},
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
        // Outlook's table saved as "Unicode": UTF-16, little-endian, with its byte order mark.
        {"outlook-unicode.csv",
         0,
         2,
         {{Field::first_name, "\u00c5se"},
          {Field::family_name, "S\u00f8rensen"},
          {Field::home_area, "613"},
          {Field::home_phone, "555-0151"},
          {Field::birthday, "Mar 14 1980"}},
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
        expectName(readFixture(c.file), c);
    }
    // What the book has no field for is told once for the whole table.
    const std::pair<const char*, std::vector<std::string>> told[] = {
        {"google-contacts.csv",
         {"columns the book has no field for, passed over: E-mail 1 - Label, E-mail 1 - Value, "
          "Address 1 - Formatted"}},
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

// Puts two ways of not being UTF-8 into one card: raw bytes without any declared set, and a value
// that names its own.
TEST(PhoneCards, ReadTextThatIsNotUtf8AsWindows1252) {
    // The N line holds the bytes 0xE8 and 0xE9 bare, which are not valid UTF-8 there. The NOTE
    // line is plain ASCII until its quoted-printable =E9 is decoded, and only then does its
    // CHARSET matter.
    const auto read = interchange::readVcardFile(
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lef\xe8vre;Ren\xe9\r\n"
        "NOTE;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:caf=E9\r\nEND:VCARD\r\n");
    // The odd bytes must not cost the card; it is read and gets a note.
    ASSERT_EQ(read.names.size(), 1u);
    EXPECT_EQ(read.names[0][Field::family_name], "Lef\u00e8vre");
    EXPECT_EQ(read.names[0][Field::first_name], "Ren\u00e9");
    EXPECT_EQ(read.names[0][Field::note], "caf\u00e9"); // a CHARSET is read as it says
    // One note for the card, although two values were affected. It sits on the name, unlike in a
    // table, where the encoding is told once among the notes of the file.
    EXPECT_EQ(read.names[0].notes,
              std::vector<std::string>{"its text is not UTF-8: read as Windows-1252"});
}

} // namespace
