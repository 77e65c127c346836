/*
 * Changes fields of a fitted record and checks the vCard text that updateCard then gives back. In
 * the first three tests a card is read and fitted into a record, a copy of it is changed, and
 * updateCard gets the split card with the record before and after. The text must match the card as
 * it should now read, byte for byte. All four tests then read and fit that text again, which must
 * give the changed record. The last test trades the exact text for many records in three versions.
 */
#include "interchange/card_update.hpp"

#include "interchange/round_trip.hpp"
#include "interchange/source_name.hpp"
#include "interchange/vcard.hpp"
#include "support/book_fixture.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

namespace {

using interchange::VcardVersion;
using store::Field;

// Takes the whole record, padding blanks included, so comparing two results compares the records
// byte for byte, and gtest prints them as text when they differ.
std::string text(const store::AddressRecord& r) {
    return std::string(r.bytes.begin(), r.bytes.end());
}

// The text must hold one card. Another count is reported but does not stop the function, because
// gtest's ASSERT macros need a void function, and front() needs at least one element.
interchange::CardLines cardOf(const std::string& text) {
    const auto cards = interchange::splitCards(text);
    EXPECT_EQ(cards.size(), 1u);
    return cards.front();
}

store::AddressRecord fitted(const std::string& card) {
    return interchange::fitName(interchange::readVcard(card)).record;
}

// The BEGIN line is put on here, so index 0 of a list is the line after it. An entry may hold a
// CRLF of its own, as a folded line does.
std::string joinedLines(const std::vector<std::string>& lines) {
    std::string out = "BEGIN:VCARD\r\n";
    for (const std::string& line : lines)
        out += line + "\r\n";
    return out + "END:VCARD\r\n";
}

// As an iPhone writes a card of a contact in Germany: version 3.0 with its own syntax (a photo in
// ENCODING=b, repeated type parameters), a middle name and a title in N, a work address and a
// number too long for the book's fields.
const std::vector<std::string> kPhoneCard = {
    "VERSION:3.0",
    "PRODID:-//Apple Inc.//iPhone OS 17.2//EN",
    "N:Br\u00fcning;Michael;Johannes;Dr.;",
    "FN:Dr. Michael Johannes Br\u00fcning",
    "ORG:Ulmer Werkzeug GmbH;Vertrieb",
    "item1.TEL;type=CELL;type=VOICE;type=pref:+49 731 1754 6691",
    "item1.X-ABLabel:_$!<Mobile>!$_",
    "TEL;type=HOME;type=VOICE:(613) 555-0142",
    "item2.ADR;type=WORK;type=pref:;;Frauenstra\u00dfe 128;Ulm;;89073;Deutschland",
    "item2.X-ABADR:de",
    "EMAIL;type=INTERNET;type=WORK:m.bruening@example.de",
    "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQAASABIAAD/4QBMRXhpZgAATU0AKgAAAAgAAYdpAAQAAAAB",
    " AAAAGgAAAAAAA6ABAAMAAAABAAEAAKACAAQAAAABAAAAZKADAAQAAAABAAAAZAAAAAD/7QA4",
};

TEST(CardUpdate, WritesOnlyWhatTheBookChangedAndKeepsTheRestOfThePhonesCard) {
    struct Case {
        const char* what;
        std::vector<std::pair<Field, const char*>> change;
        // Indices count the entries of kPhoneCard from 0: 2 is N, 3 is FN, 7 the home TEL, 8 the
        // ADR and 9 its X-ABADR. They must be in ascending order for the erasing loop below.
        std::vector<std::pair<std::size_t, const char*>> replaced; // line, new text ("" drops)
        std::vector<const char*> added;
    };
    // FN repeats the name, so a new family name or title changes entries 2 and 3 together. The new
    // home number 555-0199 keeps the area code and becomes (613) 555-0199. The street number 12 B
    // goes in front of the street and again into a parameter, and has to read back as the number.
    // X-ABADR shares the group item2 with the address and goes with it. Jun 1 becomes the date
    // --06-01 with the book's wording in a parameter, while midsummer, no date, gets a property of
    // its own.
    const Case cases[] = {
        {"a note", {{Field::note, "Moved to Neu-Ulm"}}, {}, {"NOTE:Moved to Neu-Ulm"}},
        {"the family name",
         {{Field::family_name, "Braun"}},
         {{2, "N:Braun;Michael;Johannes;Dr.;"}, {3, "FN:Dr. Michael Johannes Braun"}},
         {}},
        {"the title",
         {{Field::title, ""}},
         {{2, "N:Br\u00fcning;Michael;Johannes;;"}, {3, "FN:Michael Johannes Br\u00fcning"}},
         {}},
        {"the home number",
         {{Field::home_phone, "555-0199"}},
         {{7, "TEL;type=HOME;type=VOICE:(613) 555-0199"}},
         {}},
        {"no home number, and a note",
         {{Field::home_area, ""}, {Field::home_phone, ""}, {Field::note, "Call the office"}},
         {{7, ""}},
         {"NOTE:Call the office"}},
        {"the town",
         {{Field::town, "Neu-Ulm"}},
         {{8, "item2.ADR;type=WORK;type=pref:;;Frauenstra\u00dfe 128;Neu-Ulm;;89073;Deutschland"}},
         {}},
        {"the street number",
         {{Field::street_no, "12 B"}},
         {{8, "item2.ADR;type=WORK;type=pref;X-KARDELLO-NUMBER=12 B:;;12 B Frauenstra\u00dfe 128;"
              "Ulm;;89073;Deutschland"}},
         {}},
        {"no address",
         {{Field::street, ""}, {Field::town, ""}, {Field::postal_code, ""}, {Field::country, ""}},
         {{8, ""}, {9, ""}},
         {}},
        {"a birthday, a spouse and a work number",
         {{Field::birthday, "Jun 1"},
          {Field::spouse, "Anna"},
          {Field::work_area, "613"},
          {Field::work_phone, "555-0100"}},
         {},
         {"X-SPOUSE:Anna", "TEL;TYPE=work:(613) 555-0100", "BDAY;X-KARDELLO-TEXT=Jun 1:--06-01"}},
        {"a birthday that is no date",
         {{Field::birthday, "midsummer"}},
         {},
         {"X-KARDELLO-BDAY:midsummer"}},
    };
    const std::string card = joinedLines(kPhoneCard);
    const store::AddressRecord before = fitted(card);
    // The home field must have taken the TEL typed HOME, with (613) split off as area code, and
    // not the longer mobile number that comes before it.
    EXPECT_EQ(store::trimTrailingBlanks(before.field(Field::home_phone)), "555-0142");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store::AddressRecord after = before;
        for (const auto& [field, value] : c.change)
            after.setField(field, value);
        const interchange::CardUpdate update = interchange::updateCard(cardOf(card), before, after);

        std::vector<std::string> expected = kPhoneCard;
        // A line that starts with a blank continues the one before, so the last two entries become
        // one with a CRLF between them. The joined text stays the same.
        expected[expected.size() - 2] += "\r\n" + expected.back();
        expected.pop_back(); // the photo is one line, folded as it was
        // Lines written anew are folded; the others stay as they were.
        const auto folded = [](const char* line) {
            const std::string text = interchange::foldLine(line);
            // foldLine ends its result with CRLF; these two characters go, because joinedLines
            // adds them again.
            return text.substr(0, text.size() - 2);
        };
        // Goes from the last index to the first, so that an erase does not move entries still to
        // be handled. With no address, 9 goes and then 8; the other way round, erasing 8 would
        // move EMAIL from 10 to 9, and it would be erased in place of X-ABADR.
        for (auto it = c.replaced.rbegin(); it != c.replaced.rend(); ++it) {
            if (*it->second) {
                expected[it->first] = folded(it->second);
            } else {
                expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(it->first));
            }
        }
        for (const char* line : c.added)
            expected.push_back(folded(line));
        EXPECT_EQ(update.text, joinedLines(expected));
        std::vector<Field> changed;
        for (const auto& [field, value] : c.change)
            changed.push_back(field);
        // updateCard reports the fields in ascending order of Field, while a case may list them in
        // any order.
        std::sort(changed.begin(), changed.end());
        EXPECT_EQ(update.changed, changed);
        EXPECT_EQ(text(fitted(update.text)), text(after));
    }
}

TEST(CardUpdate, WritesInTheSyntaxOfTheCardsVersion) {
    struct Case {
        const char* what; // and which program's card it imitates
        std::string card;
        std::vector<std::pair<Field, const char*>> change;
        std::string from, to; // a line of the card, and what it becomes
    };
    // In 2.1 types stand bare, as in TEL;WORK, and the book's byte 0x93, an ô, is C3 B4 in UTF-8
    // and so written =C3=B4. A line too long ends in a soft break =, with the blank after it as
    // =20. The number 5800 reads back apart from its street without a parameter. In 4.0, VALUE=uri
    // goes when the tel: URI becomes plain text, and area 807 comes from the old number. March 16
    // keeps the year 1604 that its parameter names. Jack F. fills two parts of N; Jack alone
    // empties the middle one.
    const Case cases[] = {
        // Android's contacts export: 2.1, names in UTF-8 quoted-printable, bare types.
        {"2.1 quoted-printable",
         "BEGIN:VCARD\r\nVERSION:2.1\r\n"
         "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C5=81ukasiewicz;Zofia;;Pani;\r\n"
         "TEL;HOME;VOICE:613-555-0177\r\nEND:VCARD\r\n",
         {{Field::title, "Dr."}, {Field::work_phone, "555-0178"}},
         "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C5=81ukasiewicz;Zofia;;Pani;\r\n"
         "TEL;HOME;VOICE:613-555-0177\r\n",
         "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C5=81ukasiewicz;Zofia;;Dr.;\r\n"
         "TEL;HOME;VOICE:613-555-0177\r\nTEL;WORK:555-0178\r\n"},
        {"2.1, a value too long for a line",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lee;Ann\r\nEND:VCARD\r\n",
         {{Field::po_box, "RR 4"},
          {Field::street_no, "5800"},
          {Field::street, "C\x93"
                          "te-des-Neiges Road"},
          {Field::town, "Montr\x82"
                        "al"},
          {Field::province, "QC"},
          {Field::postal_code, "H3T 1E2"}},
         "END:VCARD",
         "ADR;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:RR 4;;5800 C=C3=B4te-des-Neiges=\r\n"
         "=20Road;Montr=C3=A9al;QC;H3T 1E2;\r\nEND:VCARD"},
        // A program's 4.0 card: a telephone as a tel: URI, its types quoted as RFC 6350 shows.
        {"4.0 telephone URI",
         "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Oskar Lindgren\r\nN:Lindgren;Oskar;;;\r\n"
         "TEL;VALUE=uri;TYPE=\"home,voice\";PREF=1:tel:+1-807-555-0133\r\nEND:VCARD\r\n",
         {{Field::home_phone, "555-0199"}, {Field::anniversary, "around June"}},
         "TEL;VALUE=uri;TYPE=\"home,voice\";PREF=1:tel:+1-807-555-0133\r\n",
         "TEL;TYPE=\"home,voice\";PREF=1:(807) 555-0199\r\n"
         "ANNIVERSARY;VALUE=text:around June\r\n"},
        // An iPhone's birthday without a year, in its year 1604.
        {"Apple's year",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:C\u00f4t\u00e9;Am\u00e9lie;;;\r\n"
         "BDAY;X-APPLE-OMIT-YEAR=1604:1604-03-15\r\nEND:VCARD\r\n",
         {{Field::birthday, "March 16"}},
         "BDAY;X-APPLE-OMIT-YEAR=1604:1604-03-15",
         "BDAY;X-APPLE-OMIT-YEAR=1604:1604-03-16"},
        // A label in an Apple group goes with its number.
        {"Apple's group",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Ann;;;\r\nitem1.TEL;type=pref:(514) 555-0123\r\n"
         "item1.X-ABLabel:_$!<Home>!$_\r\nEND:VCARD\r\n",
         {{Field::home_area, ""}, {Field::home_phone, ""}},
         "item1.TEL;type=pref:(514) 555-0123\r\nitem1.X-ABLabel:_$!<Home>!$_\r\n",
         ""},
        // A middle initial shows after the first name, and stays the card's middle name.
        {"middle initial kept",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kennedy;John;F;;\r\nFN:John F Kennedy\r\nEND:VCARD\r\n",
         {{Field::first_name, "Jack F."}},
         "N:Kennedy;John;F;;\r\nFN:John F Kennedy\r\n",
         "N:Kennedy;Jack;F;;\r\nFN:Jack F Kennedy\r\n"},
        {"middle initial dropped",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kennedy;John;F;;\r\nFN:John F Kennedy\r\nEND:VCARD\r\n",
         {{Field::first_name, "Jack"}},
         "N:Kennedy;John;F;;\r\nFN:John F Kennedy\r\n",
         "N:Kennedy;Jack;;;\r\nFN:Jack Kennedy\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const store::AddressRecord before = fitted(c.card);
        store::AddressRecord after = before;
        for (const auto& [field, value] : c.change)
            after.setField(field, value);
        const std::string written = interchange::updateCard(cardOf(c.card), before, after).text;
        std::string expected = c.card;
        ASSERT_NE(expected.find(c.from), std::string::npos);
        // Replaces one piece and leaves the rest of the card, so the comparison also covers every
        // line that the change should not touch.
        expected.replace(expected.find(c.from), c.from.size(), c.to);
        EXPECT_EQ(written, expected);
        EXPECT_EQ(text(fitted(written)), text(after));
    }
}

// A number that the telephone fields cannot hold goes into the book's note, with Home: in front.
// Changing that note must leave the TEL line alone and show as a NOTE line.
TEST(CardUpdate, LeavesANumberTooLongForTheBookOnThePhone) {
    const std::string card = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Ann;;;\r\n"
                             "TEL;TYPE=home:+44 20 7946 0958\r\nEND:VCARD\r\n";
    const store::AddressRecord before = fitted(card);
    ASSERT_EQ(store::trimTrailingBlanks(before.field(Field::note)), "Home: +44 20 7946 0958");
    // The empty note matters: with no NOTE line the card would read as it did before, and the
    // number would be back in the note. So a NOTE line with nothing after the colon is expected.
    for (const char* note : {"Call before noon", ""}) {
        SCOPED_TRACE(note);
        store::AddressRecord after = before;
        after.setField(Field::note, note);
        const std::string written = interchange::updateCard(cardOf(card), before, after).text;
        // END:VCARD with its CRLF is 11 characters; they are cut off so that NOTE comes ahead of
        // the end.
        EXPECT_EQ(written, card.substr(0, card.size() - 11) + "NOTE:" + note + "\r\nEND:VCARD\r\n");
        EXPECT_EQ(text(fitted(written)), text(after));
    }
}

// Every version the book writes reads back as the record, and so does every change of it written
// into a card: any field changed, any text of the code page.
TEST(CardUpdate, EveryChangeReadsBackAsTheBookHasItInEveryVersion) {
    std::vector<store::AddressRecord> records = testing_support::awkwardRecords();
    const auto random = testing_support::randomRecords(300);
    records.insert(records.end(), random.begin(), random.end());
    const std::pair<VcardVersion, std::string_view> versions[] = {
        {VcardVersion::v2_1, "\r\nVERSION:2.1\r\n"},
        {VcardVersion::v3_0, "\r\nVERSION:3.0\r\n"},
        {VcardVersion::v4_0, "\r\nVERSION:4.0\r\n"},
    };
    for (const auto& [version, versionLine] : versions) {
        SCOPED_TRACE(versionLine);
        for (std::size_t i = 0; i < records.size(); ++i) {
            const store::AddressRecord& before = records[i];
            const std::string card = interchange::formatVcard(before, version);
            // The card must read back as the record before any change, else a difference found
            // later could come from formatVcard and not from updateCard.
            ASSERT_EQ(text(fitted(card)), text(before)) << card;
            // Some of the fields of another record.
            store::AddressRecord after = before;
            const store::AddressRecord& other = records[(i * 7 + 3) % records.size()];
            // Takes every third field, from a start that moves with i: record 0 takes fields 0, 3,
            // 6 and so on, record 1 takes 2, 5, 8, and record 2 takes 1, 4, 7. Three records in a
            // row thus cover all fields.
            for (int f = 0; f < store::kFieldCount; ++f)
                if ((i + static_cast<std::size_t>(f)) % 3 == 0) after.setField(f, other.field(f));
            const std::string written = interchange::updateCard(cardOf(card), before, after).text;
            ASSERT_EQ(text(fitted(written)), text(after)) << card << written;
            ASSERT_NE(written.find(versionLine), std::string::npos) << written;
        }
    }
}

} // namespace
