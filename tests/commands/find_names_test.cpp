#include "commands/find_names.hpp"

#include "support/book_fixture.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using store::Field;
using testing_support::makeRecord;

const store::AddressRecord kMuller = makeRecord({{Field::title, "Dr."},
                                                 {Field::first_name, "J\x82r\x93me"}, // Jérôme
                                                 {Field::family_name, "M\x81ller"},   // Müller
                                                 {Field::town, "Saint-Lambert"},
                                                 {Field::home_area, "450"},
                                                 {Field::home_phone, "555-0123"},
                                                 {Field::work_phone, "555 0199"},
                                                 {Field::note, "Plays the cello"}});

TEST(NameQuery, WordsAndTelephones) {
    struct Case {
        std::vector<std::string> words;
        std::optional<std::string_view> phone;
        bool found;
    };
    const Case cases[] = {
        {{"M\u00fcller"}, {}, true},
        {{"muller"}, {}, true},
        {{"M\u00dcLLER"}, {}, true},
        {{"jerome"}, {}, true},
        {{"J\u00e9r\u00f4me"}, {}, true},
        {{"Je\u0301ro\u0302me"}, {}, true}, // typed with combining marks
        {{"lambert"}, {}, true},            // a part of a field
        {{"cello", "dr."}, {}, true},       // words in two fields
        {{"the cello"}, {}, true},          // a word with a blank, as given
        {{"muller", "smith"}, {}, false},   // every word must be there
        {{"mullercello"}, {}, false},       // never across two fields
        {{"cello the"}, {}, false},
        {{"mueller"}, {}, false},
        {{"450555"}, {}, false}, // telephones only with --phone
        {{}, "555-0123", true},
        {{}, "(450) 555-0123", true},
        {{}, "4505550123", true},
        {{}, "5550199", true}, // the work telephone, which has no area code
        {{}, "450 555 0199", false},
        {{}, "555-012", false}, // a part of a number is not the number
        {{}, "450", false},     // nor the area code alone
        {{"muller"}, "555 0123", true},
        {{"smith"}, "555 0123", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.words.empty() ? "" : c.words[0]) << " " << c.phone.value_or("-"));
        EXPECT_EQ(commands::NameQuery(c.words, c.phone).matches(kMuller), c.found);
    }
}

TEST(FindNames, InTheBookOrderWithTheOwnerOnlyWhenAsked) {
    // Records 1 (the heading) and 2 (the owner) and three names, filed out of record order.
    std::vector<store::AddressRecord> records = {
        makeRecord({{Field::family_name, "Ann's book"}}), makeRecord({{Field::first_name, "Ann"}}),
        makeRecord({{Field::family_name, "Zeller"}, {Field::first_name, "Ann"}}),
        makeRecord({{Field::family_name, "Baker"}}), makeRecord({{Field::family_name, "Annan"}})};
    store::SortIndex index;
    const int order[] = {0, 1, 2, 5, 4, 3};
    for (int p = 1; p <= 5; ++p)
        index.position[static_cast<std::size_t>(p)] = static_cast<std::int16_t>(order[p]);

    const commands::NameQuery ann({"ann"}, std::nullopt);
    EXPECT_EQ(commands::findNames(records, index, ann, false), (std::vector<int>{5, 3}));
    EXPECT_EQ(commands::findNames(records, index, ann, true), (std::vector<int>{2, 5, 3}));
    EXPECT_TRUE(
        commands::findNames(records, index, commands::NameQuery({"book"}, {}), true).empty());
}

TEST(ShownName, IsThePanelInUtf8) {
    const std::vector<std::string> lines = commands::shownName(kMuller);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Dr. J\u00e9r\u00f4me M\u00fcller");
    EXPECT_EQ(lines[2], std::string(59, ' ') + " Work 555 0199"); // no work area code
}

} // namespace
