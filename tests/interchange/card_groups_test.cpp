/*
 * Runs small vCard and CSV texts through the two readers and compares the group names that each
 * name read comes out with. The vCard case covers both ways a group reaches a name: from the
 * name's own card, and from a separate group card that lists its members by UID. The later tests
 * need no file: they hand group lists straight to the choice, which decides whether a name is
 * taken, and to the census, which counts names per group and words the result.
 */
#include "interchange/card_groups.hpp"

#include "interchange/csv.hpp"
#include "interchange/vcard.hpp"

#include <gtest/gtest.h>

namespace {

using Groups = std::vector<std::string>;

// One string for a whole list, so that a failed comparison shows every group at once. The bar
// keeps a comma inside a group apart from a boundary: "Golf, Tuesdays" stays one group. No groups
// give "".
std::string joinedGroups(const Groups& groups) {
    std::string out;
    for (const std::string& g : groups)
        out += (out.empty() ? "" : "|") + g;
    return out;
}

// One file of cards as address books write them; each name's groups, by its family name.
// - Nextcloud (3.0): CATEGORIES parted by commas, an escaped comma inside one.
// - Google Contacts' vCard export (3.0): its own myContacts among the labels.
// - iCloud and macOS Contacts (3.0): the groups are cards, X-ADDRESSBOOKSERVER-KIND:group, whose
//   members are urn:uuid: of the member cards' plain UIDs, in another case.
// - vCard 4.0 (RFC 6350): KIND:group with MEMBER:urn:uuid:, and UIDs written as urns.
constexpr const char* kFile =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:nc-1\r\nFN:Ann Lee\r\nN:Lee;Ann;;;\r\n"
    "CATEGORIES:Friends,Golf\\, Tuesdays\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Tom Baker\r\nN:Baker;Tom;;;\r\n"
    "CATEGORIES:myContacts,Fr\xC3\xA8res\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:A1B2C3D4-0000-4000-8000-000000000001\r\n"
    "FN:Zoe Young\r\nN:Young;Zoe;;;\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Apple Inc.//iOS 17.0//EN\r\nN:Family\r\nFN:Family\r\n"
    "X-ADDRESSBOOKSERVER-KIND:group\r\n"
    "X-ADDRESSBOOKSERVER-MEMBER:urn:uuid:a1b2c3d4-0000-4000-8000-000000000001\r\n"
    "X-ADDRESSBOOKSERVER-MEMBER:urn:uuid:nc-1\r\n"
    "UID:apple-group-1\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:urn:uuid:4b6f0c1e-0000-4000-8000-000000000002\r\n"
    "FN:Mia Chen\r\nN:Chen;Mia;;;\r\nCATEGORIES:FRIENDS\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:4.0\r\nKIND:group\r\nFN:Choir\r\n"
    "MEMBER:urn:uuid:4b6f0c1e-0000-4000-8000-000000000002\r\n"
    "MEMBER:urn:uuid:nobody-here\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:4.0\r\nKIND:org\r\nFN:Acme Ltd\r\nORG:Acme Ltd\r\nEND:VCARD\r\n";

// A name's own CATEGORIES come first, then the group cards that list it: Lee has Friends and Golf,
// Tuesdays from its card, then Family through the member urn:uuid:nc-1. Young is found although
// the member's UID is in small letters and the card's in capitals.
TEST(CardGroups, EachNameOfAFileHasTheGroupsItsCardsGiveIt) {
    const interchange::SourceFile read = interchange::readVcardFile(kFile);
    struct Case {
        const char* family;
        const char* groups;
    };
    // Group cards are no names; an organization's card is one.
    constexpr Case kCases[] = {
        {"Lee", "Friends|Golf, Tuesdays|Family"},
        {"Baker", "myContacts|Fr\xC3\xA8res"},
        {"Young", "Family"},
        {"Chen", "FRIENDS|Choir"},
        {"Acme Ltd", ""},
    };
    // Stops the test on a wrong count, since the loop uses the same index for kCases and would
    // read past its end.
    ASSERT_EQ(read.names.size(), std::size(kCases));
    for (std::size_t i = 0; i < read.names.size(); ++i) {
        SCOPED_TRACE(kCases[i].family);
        EXPECT_EQ(read.names[i][store::Field::family_name], kCases[i].family);
        EXPECT_EQ(joinedGroups(read.names[i].groups), kCases[i].groups);
    }
    // The number is where the group card's BEGIN:VCARD stands, counted from 1: the three cards
    // before Family take 7, 6 and 6 lines, so it begins at 20. The member nobody-here, which
    // matches no card, adds no note.
    EXPECT_EQ(read.notes, (Groups{"line 20: the group Family is no name: not added",
                                  "line 37: the group Choir is no name: not added"}));
}

// Google's labels are parted by ::: and lose their star; Outlook's are parted by ; alone, so
// Holiday Cards keeps its blank.
TEST(CardGroups, TheCsvColumnsOfGoogleAndOutlookGiveTheGroups) {
    // Google Contacts' export, its own groups starred; Outlook's, its categories parted by ;.
    const interchange::SourceFile google = interchange::readCsvFile(
        "First Name,Last Name,Labels,Phone 1 - Label,Phone 1 - Value\r\n"
        "Ann,Lee,* myContacts ::: Friends ::: Golf,Mobile,+1 613 555 0100\r\n"
        "Tom,Baker,* starred ::: * myContacts,,\r\n"
        "Zoe,Young,,,\r\n");
    ASSERT_EQ(google.names.size(), 3u);
    EXPECT_EQ(joinedGroups(google.names[0].groups), "myContacts|Friends|Golf");
    EXPECT_EQ(joinedGroups(google.names[1].groups), "starred|myContacts");
    EXPECT_EQ(joinedGroups(google.names[2].groups), "");
    const interchange::SourceFile outlook =
        interchange::readCsvFile("First Name,Last Name,Categories,Home Phone\r\n"
                                 "Ann,Lee,Friends;Holiday Cards,613-555-0100\r\n");
    ASSERT_EQ(outlook.names.size(), 1u);
    EXPECT_EQ(joinedGroups(outlook.names[0].groups), "Friends|Holiday Cards");
}

// One matching group is enough: Work beside golf is taken. With groups chosen, a name that has
// none is refused.
TEST(CardGroups, AChoiceTakesItsGroupsWithoutCaseAndMarks) {
    const interchange::GroupChoice choice({"freres", "GOLF"});
    struct Case {
        Groups groups;
        bool taken;
    };
    const Case kCases[] = {
        {{"Fr\xC3\xA8res"}, true},
        {{"FR\xC3\x88RES"}, true},
        {{"Work", "golf"}, true},
        {{"Friends"}, false},
        {{}, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(joinedGroups(c.groups));
        EXPECT_EQ(choice.takes(c.groups), c.taken);
        // A choice made without groups takes every list here, the empty one too.
        EXPECT_TRUE(interchange::GroupChoice().takes(c.groups));
    }
}

// The flag tells whether the name is already in the book: Friends is counted once with false and
// once with true, hence 2 cards, 1 not in the book. The spelling friends joins the earlier
// Friends.
TEST(CardGroups, TheCensusCountsEachGroupOnceByItsFirstSpelling) {
    interchange::GroupCensus census;
    census.count({"Friends", "Golf"}, false);
    census.count({"friends"}, true);
    census.count({"Golf"}, false);
    EXPECT_EQ(census.lines("card", "cards", 438),
              (Groups{"Friends: 2 cards, 1 not in the book", "Golf: 2 cards, 2 not in the book",
                      "The book has room for 438 more (500 names in all)."}));
    // With nothing counted, one sentence replaces the group lines, and the line on the room left
    // still follows.
    EXPECT_EQ(interchange::GroupCensus().lines("row", "rows", 3),
              (Groups{"None of the rows names a group.",
                      "The book has room for 3 more (500 names in all)."}));
}

} // namespace
