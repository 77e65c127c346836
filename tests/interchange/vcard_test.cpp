/*
 * Checks the vCard writer, the reader and the two together on cards and records built in the
 * tests. Writer tests compare the lines of formatVcard with expected ones, and the round trip
 * sends records through formatVcard, readVcard and fitName and expects the same bytes back. Reader
 * tests feed in card text and check the fields filled, the notes on what was left out and the line
 * numbers of problems. Two entrances are covered: readVcardFile gathers problems and goes on,
 * while splitCards followed by readVcard throws MalformedInput at the first.
 */
#include "interchange/vcard.hpp"

#include "interchange/malformed_input.hpp"
#include "interchange/round_trip.hpp"
#include "interchange/vcard_lines.hpp"
#include "platform/code_page/utf8.hpp"
#include "support/book_fixture.hpp"

#include <cstring>
#include <gtest/gtest.h>

namespace {

using store::Field;
using testing_support::makeRecord;

// Takes all the bytes of the record, so two records match only when every byte does, not merely
// the texts of their fields.
std::string recordText(const store::AddressRecord& r) {
    return std::string(r.bytes.begin(), r.bytes.end());
}

// The content lines of a card, unfolded, without BEGIN, VERSION and END.
std::vector<std::string> lines(const std::string& card) {
    std::vector<std::string> out;
    std::string unfolded = card;
    // Unfolding has to come before the split below, or a folded line would count as two. The three
    // characters erased are CR, LF and the one blank that marks a fold; a second blank belongs to
    // the value and stays.
    for (std::size_t at; (at = unfolded.find("\r\n ")) != std::string::npos;)
        unfolded.erase(at, 3);
    // Each line has to end in CRLF to be counted; text after the last CRLF is dropped.
    for (std::size_t start = 0, end; (end = unfolded.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
        const std::string line = unfolded.substr(start, end - start);
        // The lines are compared whole, so a card of another version would leave its VERSION line
        // in the list.
        if (line != "BEGIN:VCARD" && line != "VERSION:4.0" && line != "END:VCARD")
            out.push_back(line);
    }
    return out;
}

TEST(VcardWriter, WritesOneNameAsAVersion4Card) {
    const auto record = makeRecord({{Field::title, "Mrs."},
                                    {Field::first_name, "Helen"},
                                    {Field::family_name, "Whitcombe"},
                                    {Field::spouse, "Arthur"},
                                    {Field::street_no, "41"},
                                    {Field::street, "Gore Street East"},
                                    {Field::town, "Perth"},
                                    {Field::province, "ON"},
                                    {Field::postal_code, "K7H 1H9"},
                                    {Field::home_area, "613"},
                                    {Field::home_phone, "555-0142"},
                                    {Field::work_phone, "555-0190"},
                                    {Field::birthday, "March 3"},
                                    {Field::anniversary, "June 21"},
                                    {Field::note, "Bridge on Thursdays"}});
    // The whole card is compared, so the order of the lines counts too. FN runs title, first and
    // family name together, while N keeps them in separate places with the middle name and suffix
    // empty. The dates have no year, hence the two dashes: March 3 becomes --0303.
    EXPECT_EQ(interchange::formatVcard(record), "BEGIN:VCARD\r\n"
                                                "VERSION:4.0\r\n"
                                                "FN:Mrs. Helen Whitcombe\r\n"
                                                "N:Whitcombe;Helen;;Mrs.;\r\n"
                                                "RELATED;TYPE=spouse;VALUE=text:Arthur\r\n"
                                                "ADR:;;41 Gore Street East;Perth;ON;K7H 1H9;\r\n"
                                                "TEL;TYPE=home:(613) 555-0142\r\n"
                                                "TEL;TYPE=work:555-0190\r\n"
                                                "BDAY:--0303\r\n"
                                                "ANNIVERSARY:--0621\r\n"
                                                "NOTE:Bridge on Thursdays\r\n"
                                                "END:VCARD\r\n");
    // An empty entry is still a card: FN is required.
    EXPECT_EQ(lines(interchange::formatVcard({})), (std::vector<std::string>{"FN:", "N:;;;;"}));
}

// Each case has a record and one line its card must hold. Where the plain value would read back as
// another text, the line carries the book's own text beside it; where it reads back the same,
// nothing is added.
TEST(VcardWriter, CarriesWhatTheStandardValueCannotTell) {
    struct Case {
        store::AddressRecord record;
        const char* line;
    };
    // --0601 alone would read back as June 1, so Jun 1 travels in a parameter, quoted once it
    // holds a comma. June 1 1970 needs none. 12 and Main come back from 12 Main by splitting, but
    // 17th Avenue has no number and 12 B holds a blank, so these ADR lines go on to 18 components,
    // with the number in the 11th and the street in the 12th. The empty X-KARDELLO-AREA says that
    // (61) is part of the number and no area code.
    const Case cases[] = {
        {makeRecord({{Field::birthday, "Jun 1"}}), "BDAY;X-KARDELLO-TEXT=Jun 1:--0601"},
        {makeRecord({{Field::birthday, "6/1/1970"}}), "BDAY;X-KARDELLO-TEXT=6/1/1970:19700601"},
        {makeRecord({{Field::birthday, "Jun 1, 1970"}}),
         "BDAY;X-KARDELLO-TEXT=\"Jun 1, 1970\":19700601"},
        {makeRecord({{Field::birthday, "June 1 1970"}}), "BDAY:19700601"},
        {makeRecord({{Field::anniversary, "around June"}}), "ANNIVERSARY;VALUE=text:around June"},
        {makeRecord({{Field::street_no, "12"}, {Field::street, "Main"}}), "ADR:;;12 Main;;;;"},
        {makeRecord({{Field::street, "17th Avenue"}}),
         "ADR:;;17th Avenue;;;;;;;;;17th Avenue;;;;;;"},
        {makeRecord({{Field::street_no, "12 B"}, {Field::street, "Main"}}),
         "ADR:;;12 B Main;;;;;;;;12 B;Main;;;;;;"},
        {makeRecord({{Field::home_phone, "(61) 555"}}),
         "TEL;TYPE=home;X-KARDELLO-AREA=\"\":(61) 555"},
        {makeRecord({{Field::home_area, "613"}}), "TEL;TYPE=home:(613)"},
        {makeRecord({{Field::note, "a,b;c\\d"}}), "NOTE:a\\,b\\;c\\\\d"},
        {makeRecord({{Field::family_name, "L\x82vesque"}}), "N:L\u00e9vesque;;;;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto written = lines(interchange::formatVcard(c.record));
        // The line is looked for among all lines, since every card also has its FN and N.
        EXPECT_NE(std::find(written.begin(), written.end(), c.line), written.end())
            << ::testing::PrintToString(written);
    }
}

TEST(VcardWriter, FoldsAt75OctetsAndNeverInsideACharacter) {
    // Box characters are three octets in UTF-8: any cut at a fixed count would split one.
    store::AddressRecord record;
    // Every field is filled to its width, so that the longer ones pass 75 octets once each
    // character has become three.
    for (int i = 0; i < store::kFieldCount; ++i)
        record.setField(i, std::string(store::fieldWidth(i), '\xc4'));
    const std::string card = interchange::formatVcard(record);
    EXPECT_TRUE(platform::isUtf8(card));
    std::size_t folds = 0;
    for (std::size_t start = 0, end; (end = card.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
        // The CRLF is not counted in the 75, but the blank that opens a continuation line is.
        EXPECT_LE(end - start, 75u);
        if (card[start] == ' ') {
            ++folds;
            // In UTF-8 the octets after the first of a character have 10 as their top bits. A box
            // character is E2 94 80: a line may go on with E2, which masks to C0, but not with 94,
            // which masks to 80.
            EXPECT_NE(static_cast<unsigned char>(card[start + 1]) & 0xC0, 0x80u);
        }
    }
    // Without this the checks on continuation lines could pass because there were none.
    EXPECT_GT(folds, 3u);
    // A run of bytes that cannot be UTF-8 is folded too.
    const std::string odd = "NOTE:" + std::string(200, '\xb8');
    std::string folded = interchange::foldLine(odd);
    for (std::size_t start = 0, end; (end = folded.find("\r\n", start)) != std::string::npos;
         start = end + 2)
        EXPECT_LE(end - start, 75u);
    for (std::size_t at; (at = folded.find("\r\n ")) != std::string::npos;)
        folded.erase(at, 3);
    // Folding may add only the breaks and the closing CRLF; with the breaks taken out, the odd
    // bytes must be there unchanged.
    EXPECT_EQ(folded, odd + "\r\n");
}

// What the import makes of the card of `record`.
store::AddressRecord roundTrip(const store::AddressRecord& record) {
    // The same three steps as an export followed by an import: write the card, read it into a
    // SourceName, then fit that to the widths and characters of the book.
    const interchange::FittedName fitted =
        interchange::fitName(interchange::readVcard(interchange::formatVcard(record)));
    // A record that came from the book must fit it again with nothing cut and no character
    // replaced. These checks cannot be ASSERTs, which return without a value and so need a void
    // function.
    EXPECT_TRUE(fitted.cut.empty());
    EXPECT_EQ(fitted.replacedCharacters, 0);
    return fitted.record;
}

TEST(VcardRoundTrip, GivesBackEveryRecordByteForByte) {
    for (const auto& record : testing_support::awkwardRecords())
        EXPECT_EQ(recordText(roundTrip(record)), recordText(record))
            << interchange::formatVcard(record);
    // ASSERT stops at the first random record that fails, where EXPECT could print hundreds of
    // cards; the awkward records above are each reported.
    for (const auto& record : testing_support::randomRecords(400))
        ASSERT_EQ(recordText(roundTrip(record)), recordText(record))
            << interchange::formatVcard(record);
}

TEST(VcardReader, TrustsWhatAnExportCarriedOnlyWhileTheValueAgrees) {
    // As an address book that kept the parameters and components but changed the values.
    const interchange::SourceName name =
        interchange::readVcard("BEGIN:VCARD\r\nVERSION:4.0\r\nN:Lee;Ann;;;\r\n"
                               "ADR;TYPE=home:;;99 Other Road;;;;;;;;12 B;Main;;;;;;\r\n"
                               "TEL;TYPE=home;X-KARDELLO-AREA=1):(613) 555-0100\r\n"
                               "BDAY;X-KARDELLO-TEXT=Jun 1:--0602\r\n"
                               "ANNIVERSARY;X-KARDELLO-TEXT=Jun 1:--0601\r\nEND:VCARD\r\n");
    EXPECT_EQ(name[Field::street_no], "99");
    EXPECT_EQ(name[Field::street], "Other Road");
    EXPECT_EQ(name[Field::home_area], "613");
    EXPECT_EQ(name[Field::home_phone], "555-0100");
    EXPECT_EQ(name[Field::birthday], "June 2");
    EXPECT_EQ(name[Field::anniversary], "Jun 1");
}

// The fields a card gives, the others empty, and what it told.
void expectFields(const interchange::SourceName& name,
                  const std::vector<std::pair<Field, const char*>>& fields,
                  const std::vector<std::string>& notes = {}) {
    // Goes through all fields of the book, not just those listed, so a value that lands in the
    // wrong field fails as well.
    for (int i = 0; i < store::kFieldCount; ++i) {
        const auto given = std::find_if(fields.begin(), fields.end(), [&](const auto& f) {
            return f.first == static_cast<Field>(i);
        });
        EXPECT_EQ(name.fields[i], given == fields.end() ? "" : given->second) << "field " << i;
    }
    // Notes must match in number and order; a test that passes none expects that nothing was told.
    EXPECT_EQ(name.notes, notes);
}

// The escapes are undone in the value's own text, each piece moving up over the escapes before it.
TEST(VcardReader, SplitsAStructuredValueAndUndoesItsEscapes) {
    struct Case {
        const char* value;
        // True where a bare comma parts a component into pieces: x,y is then two pieces, otherwise
        // one piece with the comma in it. An escaped comma never parts.
        bool commaLists;
        std::vector<std::vector<std::string>> pieces;
    };
    // The outer list holds the components, the inner ones their pieces. An empty value is still
    // one component with one empty piece, and a semicolon at the end opens another empty one.
    // Unknown escapes such as \q and a lone backslash at the end stay as they are.
    const Case cases[] = {
        {"", true, {{""}}},
        {";;12 Main;Perth", true, {{""}, {""}, {"12 Main"}, {"Perth"}}},
        {"a\\;b;c", true, {{"a;b"}, {"c"}}},
        {"x\\,y,z;", true, {{"x,y", "z"}, {""}}},
        {"x,y", false, {{"x,y"}}},
        {"line\\none\\Ntwo;\\\\;\\:", true, {{"line\none\ntwo"}, {"\\"}, {":"}}},
        {"keep \\q as;it is\\", true, {{"keep \\q as"}, {"it is\\"}}},
        {"\\;\\;;,", true, {{";;"}, {"", ""}}},
        // More components than most values have, and than the reader keeps on its stack.
        {"1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17,x;18",
         true,
         {{"1"},
          {"2"},
          {"3"},
          {"4"},
          {"5"},
          {"6"},
          {"7"},
          {"8"},
          {"9"},
          {"10"},
          {"11"},
          {"12"},
          {"13"},
          {"14"},
          {"15"},
          {"16"},
          {"17", "x"},
          {"18"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const interchange::Components parts(c.value, c.commaLists);
        // Sized from the component count beforehand, so a component without pieces would show as
        // an empty list and not go missing.
        std::vector<std::vector<std::string>> pieces(parts.size());
        for (std::size_t i = 0; i < parts.size(); ++i)
            for (std::size_t j = 0; j < parts.pieces(i); ++j)
                pieces[i].emplace_back(parts.piece(i, j));
        EXPECT_EQ(pieces, c.pieces);
        // Asking for the component after the last gives no pieces, so a component that a short
        // value lacks can be asked for without checking the size first.
        EXPECT_EQ(parts.pieces(parts.size()), 0u);
    }
}

TEST(VcardReader, TakesEveryWritingOfATypeList) {
    struct Case {
        const char* work; // the TEL line of the work number
    };
    // All of these must be recognised as work whatever the quotes, the case, the order or the
    // other types and parameters beside it.
    const Case cases[] = {
        {"TEL;TYPE=\"work,voice\":555-0190"}, // RFC 6350's own example
        {"TEL;TYPE=\"voice\",\"work\":555-0190"},
        {"TEL;TYPE=work,voice:555-0190"},
        {"TEL;type=WORK;type=VOICE:555-0190"}, // 3.0, as Apple writes it
        {"TEL;WORK;VOICE:555-0190"},           // 2.1
        {"TEL;type=\"WORK\";PREF=1:555-0190"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.work);
        const auto name =
            interchange::readVcard("BEGIN:VCARD\r\nN:Lee;Ann;;;\r\n" + std::string(c.work) +
                                   "\r\nTEL;TYPE=home:555-0100\r\n"
                                   "ADR;TYPE=\"work,pref\":;;1 Office Road;;;;\r\n"
                                   "ADR;TYPE=\"home\":;;2 Home Road;;;;\r\nEND:VCARD\r\n");
        // The book takes one address. The home one is chosen although the work address comes first
        // and is marked pref, and the other is told in a note.
        expectFields(name,
                     {{Field::family_name, "Lee"},
                      {Field::first_name, "Ann"},
                      {Field::street_no, "2"},
                      {Field::street, "Home Road"},
                      {Field::home_phone, "555-0100"},
                      {Field::work_phone, "555-0190"}},
                     {"another address left out"});
    }
}

TEST(VcardReader, TakesEveryLineEndAndJoinsWhatGoesOn) {
    // Folded, and a quoted-printable value whose soft line break is followed by a blank of its own.
    const std::string card =
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lee;Ann\r\nFN:Ann\r\n  Lee\r\n"
        "NOTE;ENCODING=QUOTED-PRINTABLE:call before=\r\n noon, caf=C3=A9=\r\n=20after\r\n"
        "END:VCARD\r\n";
    // CR CR LF must count as one line end; taken as two, it would put blank lines into the card
    // and shift the line numbers checked below.
    for (const char* end : {"\r\n", "\n", "\r", "\r\r\n"}) {
        SCOPED_TRACE(::testing::PrintToString(end));
        std::string file = card;
        // The step past the new line end is needed: CR CR LF put in at 5 leaves a CRLF at 6, which
        // would be found and replaced again without end. Stepping by three goes on at 8.
        for (std::size_t at = 0; (at = file.find("\r\n", at)) != std::string::npos;
             at += std::strlen(end))
            file.replace(at, 2, end);
        const auto read = interchange::readVcardFile(file + file);
        ASSERT_EQ(read.names.size(), 2u);
        EXPECT_TRUE(read.skipped.empty());
        expectFields(read.names[1], {{Field::family_name, "Lee"},
                                     {Field::first_name, "Ann"},
                                     {Field::note, "call before noon, caf\u00e9 after"}});
        EXPECT_EQ(read.names[1].line, 10);
    }
}

TEST(VcardReader, PassesOverALineThatIsNoPropertyAndTellsIt) {
    // The fourth line has no colon. The card is kept, and the telephone number after that line
    // must still be read.
    const auto read = interchange::readVcardFile("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Ann;;;\r\n"
                                                 "<html>lost in a mail</html>\r\n"
                                                 "TEL;TYPE=home:555-0100\r\nEND:VCARD\r\n");
    ASSERT_EQ(read.names.size(), 1u);
    expectFields(
        read.names[0],
        {{Field::family_name, "Lee"}, {Field::first_name, "Ann"}, {Field::home_phone, "555-0100"}},
        {"line 4 passed over: this is no vCard line (NAME:value)"});
    // The same line is told twice: in words in the notes of the name, and with its number in
    // passedLines for the file as a whole.
    ASSERT_EQ(read.passedLines.size(), 1u);
    EXPECT_EQ(read.passedLines[0].line, 4);
}

TEST(VcardReader, TellsEveryPartOfTheNameTheBookCannotHold) {
    struct Case {
        const char* lines;
        const char* first; // the first name the book gets
        std::vector<std::string> notes;
    };
    // Each part left out gets a note of its own, with ORG giving the company first and a
    // department for each component after it. An initial gains a full stop if it has none, and one
    // accented letter counts as an initial though it is two octets in UTF-8. Johnathanathan F.
    // would be too long for the field, so there the initial goes into a note.
    const Case cases[] = {
        {"N:Br\u00fcning;Michael;Johannes;Dr.;Jr.\r\nNICKNAME:Mike,Micha\r\n"
         "ORG:Ulmer Werkzeug GmbH;Vertrieb;Export\r\nTITLE:Sales engineer\r\n",
         "Michael",
         {"middle name Johannes left out", "suffix Jr. left out", "nickname Mike,Micha left out",
          "company Ulmer Werkzeug GmbH left out", "department Vertrieb left out",
          "department Export left out", "job title Sales engineer left out"}},
        // A middle initial stands beside the first name while both fit the field.
        {"N:Kennedy;John;F;;\r\n", "John F.", {}},
        {"N:Kennedy;John;F.;;\r\n", "John F.", {}},
        {"N:Kennedy;\u00c9mile;\u00c9.;;\r\n", "\u00c9mile \u00c9.", {}},
        {"N:Kennedy;Johnathanathan;F;;\r\n", "Johnathanathan", {"middle name F left out"}},
        {"N:Kennedy;John;Fitzgerald,Patrick;;\r\n",
         "John",
         {"middle name Fitzgerald Patrick left out"}},
        // A card without a name is filed under its company, which is then not left out.
        {"FN:Harbour Lights Pharmacy\r\nORG:Harbour Lights Pharmacy;Dispensary\r\n",
         "",
         {"department Dispensary left out"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        const auto name = interchange::readVcard("BEGIN:VCARD\r\nVERSION:3.0\r\n" +
                                                 std::string(c.lines) + "END:VCARD\r\n");
        EXPECT_EQ(name[Field::first_name], c.first);
        EXPECT_EQ(name.notes, c.notes);
    }
}

TEST(VcardReader, TakesTheAlternativeNameInLatinLetters) {
    struct Case {
        const char* lines;
        const char* family;
        const char* first;
    };
    // The first two cases hold the same lines in both orders, so the choice must rest on the
    // letters and not on which comes first. In the last case the ALTIDs differ and the first N
    // stays, although the second is in Latin letters.
    const Case cases[] = {
        {"N;ALTID=1;LANGUAGE=ja:\u5c71\u7530;\u592a\u90ce;;;\r\n"
         "N;ALTID=1;LANGUAGE=en:Yamada;Taro;;;\r\n",
         "Yamada", "Taro"},
        {"N;ALTID=1;LANGUAGE=en:Yamada;Taro;;;\r\n"
         "N;ALTID=1;LANGUAGE=ja:\u5c71\u7530;\u592a\u90ce;;;\r\n",
         "Yamada", "Taro"},
        // RFC 9554's reading in another script, where no alternative is in Latin letters.
        {"N;ALTID=1;LANGUAGE=ja:\u5c71\u7530;\u82b1\u5b50;;;\r\n"
         "N;ALTID=1;PHONETIC=script;SCRIPT=Hira;LANGUAGE=ja:\u3084\u307e\u3060;"
         "\u306f\u306a\u3053;;;\r\n",
         "\u3084\u307e\u3060", "\u306f\u306a\u3053"},
        // Another ALTID is another name; without an alternative, the book writes it in Latin.
        {"N;ALTID=1:\u5c71\u7530;\u592a\u90ce;;;\r\nN;ALTID=2:Yamada;Taro;;;\r\n", "\u5c71\u7530",
         "\u592a\u90ce"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        const auto name = interchange::readVcard("BEGIN:VCARD\r\nVERSION:4.0\r\n" +
                                                 std::string(c.lines) + "END:VCARD\r\n");
        EXPECT_EQ(name[Field::family_name], c.family);
        EXPECT_EQ(name[Field::first_name], c.first);
    }
}

// A number is never cut to the fields, where it would read as another number: it is left out,
// and kept in the note of a card without a note.
TEST(VcardReader, NeverCutsATelephoneNumberIntoAnother) {
    const std::string kHead = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Ann;;;\r\n";
    // Ends before the outcome, so that each case adds either written in the note or left out.
    const std::string kLong = "telephone +44 20 7946 0958 is too long for the telephone fields: ";
    struct Case {
        std::string lines;
        std::vector<std::pair<Field, const char*>> fields; // besides the name
        std::vector<std::string> notes;
    };
    // Which outcome applies depends on whether the card has a NOTE line at all, even an empty one:
    // the number never joins a note that is there. In the last case the home field is free because
    // the long number did not fit, so the cell number takes it.
    const Case cases[] = {
        {"TEL;TYPE=home:+44 20 7946 0958\r\n",
         {{Field::note, "Home: +44 20 7946 0958"}},
         {kLong + "written in the note"}},
        {"TEL;TYPE=work:+44 20 7946 0958\r\nNOTE:met in London\r\n",
         {{Field::note, "met in London"}},
         {kLong + "left out"}},
        // An empty NOTE is a note: the sync writes one when the book empties such a note.
        {"TEL;TYPE=home:+44 20 7946 0958\r\nNOTE:\r\n", {}, {kLong + "left out"}},
        // A North American number in any writing is taken apart, as ever.
        {"TEL;TYPE=home:+1 613 555 0142\r\n",
         {{Field::home_area, "613"}, {Field::home_phone, "555-0142"}},
         {}},
        {"TEL;TYPE=home:(613) 555-0142 ext. 12\r\n",
         {{Field::note, "Home: (613) 555-0142 ext. 12"}},
         {"telephone (613) 555-0142 ext. 12 is too long for the telephone fields: written in the "
          "note"}},
        // The number that fits is the book's; the one that does not is still kept.
        {"TEL;TYPE=home:+44 20 7946 0958\r\nTEL;TYPE=cell:555-0177\r\n",
         {{Field::home_phone, "555-0177"}, {Field::note, "Home: +44 20 7946 0958"}},
         {kLong + "written in the note"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        // The cases are const, so the name that every card shares is added to a copy.
        auto fields = c.fields;
        fields.insert(fields.begin(), {{Field::family_name, "Lee"}, {Field::first_name, "Ann"}});
        const auto name = interchange::readVcard(kHead + c.lines + "END:VCARD\r\n");
        expectFields(name, fields, c.notes);
        // Fitting to the book is a later step that could still cut, so it must find nothing too
        // long in what the reader gave.
        EXPECT_TRUE(interchange::fitName(name).cut.empty());
    }
}

TEST(VcardReader, PassesOverWhatCannotBeReadAndReadsTheOtherCards) {
    // An END closes the card opened last. Kim's card is still open when Cho's begins at 6, so the
    // END at 8 closes Cho, the one at 9 closes Kim, and the one at 10 has nothing left to close.
    // By the same rule Poe's END leaves Roe open, and that card is told and not read.
    const auto read = interchange::readVcardFile(
        "BEGIN:VCARD\r\nN:Lee;Ann;;;\r\nEND:VCARD\r\n"             // 1
        "BEGIN:VCARD\r\nN:Kim;Bo;;;\r\n"                           // 4: no end
        "BEGIN:VCARD\r\nN:Cho;Mi;;;\r\nEND:VCARD\r\n"              // 6
        "END:VCARD\r\n"                                            // 9
        "END:VCARD\r\n"                                            // 10
        "-- sent from my phone\r\nthen a second line\r\n"          // 11
        "BEGIN:VCARD\r\nN;CHARSET=NO-SUCH-SET:Ng\r\nEND:VCARD\r\n" // 13
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Ito;Ai\r\nAGENT:\r\nBEGIN:VCARD\r\nN:Agent;\r\n"
        "END:VCARD\r\nEND:VCARD\r\n"                    // 16: an agent inside, a card of its own
        "BEGIN:VCARD\r\nN:Roe;Jo;;;\r\n"                // 24: no end
        "BEGIN:VCARD\r\nN:Poe;Al;;;\r\nEND:VCARD\r\n"); // 25: a whole card after it
    std::vector<std::string> names;
    for (const auto& name : read.names)
        names.push_back(name[Field::family_name]);
    // Kim's card ends after the card pasted into it; the one line too many ends none.
    EXPECT_EQ(names, (std::vector<std::string>{"Lee", "Kim", "Cho", "Ito", "Agent", "Poe"}));
    std::vector<std::string> skipped;
    for (const auto& problem : read.skipped)
        skipped.push_back(std::to_string(problem.line) + " " + problem.what);
    // Two stray lines in a row make one problem, told at the first of them. A card that cannot be
    // read is told at its BEGIN, with the line at fault inside the text.
    EXPECT_EQ(skipped, (std::vector<std::string>{
                           "10 END:VCARD without its BEGIN:VCARD",
                           "11 this is outside a card (BEGIN:VCARD to END:VCARD)",
                           "13 this card cannot be read (line 14: the text cannot be read in the "
                           "character set NO-SUCH-SET)",
                           "24 this card has no END:VCARD",
                       }));
    // A file that holds no card at all is no vCard file.
    for (const char* file : {"Hello, this is a letter\r\n", "BEGIN:VCARD\r\nN:Kim;Bo;;;\r\n"}) {
        SCOPED_TRACE(file);
        EXPECT_THROW(interchange::readVcardFile(file), interchange::MalformedInput);
    }
}

// What kardello-import --strict refuses, at the line it names.
TEST(VcardReader, NamesTheLineOfAMalformedFile) {
    struct Case {
        const char* file;
        int line;
    };
    const Case cases[] = {
        {"Hello, this is a letter\r\n", 1},
        {"\r\nBEGIN:VCARD\r\nFN:Ann\r\n", 2},                           // no END
        {"BEGIN:VCARD\r\nFN:Ann\r\nno colon here\r\nEND:VCARD\r\n", 3}, // told by splitCards
        {"END:VCARD\r\n", 1},
        {"BEGIN:VCARD\nFN:Ann\nEND:VCARD\n\nsomething else\n", 5}, // LF line ends
        {"BEGIN:VCARD\r\nN;CHARSET=NO-SUCH-SET:Lee\r\nEND:VCARD\r\n", 2},
        {"BEGIN:VCARD\r\nFN:Ann\r\n bad continuation\r\nx y:z\r\nEND:VCARD\r\n", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            // Either call may throw, splitCards for the file as a whole or readVcard for one card,
            // so both stand in the try.
            for (const auto& card : interchange::splitCards(c.file))
                interchange::readVcard(card);
            // Reached only when nothing was thrown. Any exception other than MalformedInput passes
            // the catch below and fails the test by itself.
            ADD_FAILURE() << "read without a complaint";
        } catch (const interchange::MalformedInput& malformed) {
            EXPECT_EQ(malformed.line, c.line) << malformed.what();
        }
    }
}

} // namespace
