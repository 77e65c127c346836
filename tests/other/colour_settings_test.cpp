/*
 * Runs the colour settings screen of a small book on typed keys and checks both what it draws and
 * what it keeps. The keys are queued first, the screen then reads them until Q or until they run
 * out, and the tests look at the console, the colours held in memory and the user data file. Those
 * colours are one scheme of eight numbers, shared by the screen and the tests through a reference,
 * so a test can set them before the run and read them after it.
 */
#include "other/colour_settings.hpp"

#include "store/user_data.hpp"
#include "support/book_fixture.hpp"
#include "support/keys.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace {

using platform::Attr;
using store::ColourScheme;
using testing_support::Book;
using testing_support::Keys;

// The same pair as the default regular colours, so only a scheme with other regular colours can
// show that the instructions ignore the scheme.
const Attr kGrey{0, 7};
// The default colours, frame to highlight, foreground before background: a new book has them, and
// D brings them back.
const ColourScheme kDefaults{{5, 0, 0, 7, 7, 1, 15, 0}};

const std::array<std::string, 6> kInstructions = {
    " Press the number key indicated below to change colours. ",
    " 1  to change BOX/LINES foreground,or  2 for background. ",
    " 3  for  REGULAR  text  foreground,or  4 for background. ",
    " 5  for  INSTRUCTIONS   foreground,or  6 for background. ",
    " 7  for  HIGHLIGHTED    foreground,or  8 for background. ",
    " Options:   D = default colours   S = save     Q = quit. ",
};
// Parallel to kInstructions: text i stands on row i of this list. Row 18 is left out, between the
// heading and the choices.
constexpr std::array<int, 6> kInstructionRows = {17, 19, 20, 21, 22, 23};

struct ColourBook : Book {
    ColourBook() {
        testing_support::writeBook(dir.path(), {testing_support::person("Baker")});
        load();
    }

    ColourScheme& colours() { return testing_support::heldUser(program).colours; }

    // Runs the screen on `keys`, typed ahead; true when it returned.
    bool run(const Keys& keys) {
        // The keys must be queued before the call, because the screen does not return until it has
        // read its way to Q.
        testing_support::press(machine.keyboard, keys);
        try {
            other::runColourSettings(program);
            return true;
        } catch (const platform::ScriptEnded&) {
            // The keys ran out while the screen still wanted one. What it drew last stays on the
            // console for the test to look at.
            return false;
        }
    }

    // Counts the drawings of the whole screen by counting how often the first instruction line was
    // put, which happens once a pass.
    int passes() const {
        return static_cast<int>(
            std::count_if(machine.console.puts.begin(), machine.console.puts.end(),
                          [](const auto& put) { return put.text == kInstructions[0]; }));
    }
};

TEST(ColourSettings, ShowsTheSamplesInTheSchemeAndTheInstructionsInGrey) {
    ColourBook book;
    // No foreground and background pair here equals kGrey or a default pair, so a sample drawn
    // from the wrong source shows up.
    book.colours() = ColourScheme{{2, 3, 4, 5, 6, 1, 14, 6}};
    ASSERT_TRUE(book.run("q"));
    const auto& console = book.machine.console;
    EXPECT_EQ(console.rowText(1, 32, 48), " 3 names in use. ") << console.dump();
    for (std::size_t i = 0; i < kInstructions.size(); ++i) {
        // Columns are inclusive, hence the -1: a text of n characters from column 10 ends at 10 +
        // n - 1.
        const int end = 10 + static_cast<int>(kInstructions[i].size()) - 1;
        EXPECT_EQ(console.rowText(kInstructionRows[i], 10, end), kInstructions[i]);
        EXPECT_EQ(console.attrAt(kInstructionRows[i], 10), kGrey);
        EXPECT_EQ(console.attrAt(kInstructionRows[i], end), kGrey);
    }
    EXPECT_EQ(console.rowText(4, 1, 76), "\xda" + std::string(74, '\xc4') + "\xbf");
    EXPECT_EQ(console.rowText(14, 1, 76), "\xc0" + std::string(74, '\xc4') + "\xd9");
    for (int row = 5; row <= 13; ++row) {
        EXPECT_EQ(console.charAt(row, 1), 179) << row;
        EXPECT_EQ(console.charAt(row, 76), 179) << row;
    }
    EXPECT_EQ(console.attrAt(4, 40), (Attr{2, 3}));
    EXPECT_EQ(console.rowText(6, 18, 60), " This is a sample of  REGULAR text colours.");
    EXPECT_EQ(console.attrAt(6, 18), (Attr{4, 5}));
    EXPECT_EQ(console.rowText(9, 18, 61), " This gives a sample of  INSTRUCTION  text. ");
    EXPECT_EQ(console.attrAt(9, 61), (Attr{6, 1}));
    EXPECT_EQ(console.rowText(12, 18, 61), " This shows how HIGHLIGHTED text will look. ");
    EXPECT_EQ(console.attrAt(12, 18), (Attr{14, 6}));
    EXPECT_EQ(console.attrAt(7, 18), (Attr{0, 0})); // inside the box: cleared to black
}

// Digit k steps colour number k; past 15 it starts again at 0, and so does a number above 15
// read from the file.
TEST(ColourSettings, DigitsStepTheirColourNumber) {
    struct Case {
        char digit;
        std::int16_t from;
        int presses;
        std::int16_t to;
    };
    // The cases from 20 and 16 tell a reset from a remainder: 20 + 1 modulo 16 would be 5, but 0
    // is expected, and 16 goes to 0 and then 1. From 7, sixteen presses go through 15 and 0 and
    // come back to 7.
    const Case cases[] = {
        {'1', 5, 1, 6},  {'2', 0, 1, 1},  {'3', 0, 15, 15}, {'4', 7, 1, 8},
        {'5', 7, 16, 7}, {'6', 15, 1, 0}, {'7', 14, 2, 0},  {'8', 0, 17, 1},
        {'1', 20, 1, 0}, {'7', 31, 1, 0}, {'3', 16, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.digit << " x" << c.presses << " from " << c.from);
        ColourBook book;
        // Digits count from 1 and the array from 0: '4' steps numbers[3], the regular background.
        const int k = c.digit - '1';
        book.colours().numbers[k] = c.from;
        ASSERT_TRUE(book.run(Keys(std::string(c.presses, c.digit)) + "q"));
        // Starting from the defaults makes the comparison also check that the other seven numbers
        // stayed as they were.
        ColourScheme expected = kDefaults;
        expected.numbers[k] = c.to;
        EXPECT_EQ(book.colours().numbers, expected.numbers);
        // One pass comes before each key is read, the closing q included, and q itself draws
        // nothing more.
        EXPECT_EQ(book.passes(), c.presses + 1);
    }
}

TEST(ColourSettings, OtherKeysChangeNothingAndDrawTheScreenAgain) {
    ColourBook book;
    const ColourScheme scheme{{1, 2, 3, 4, 5, 6, 7, 0}};
    book.colours() = scheme;
    // 0 and 9 are the digits just outside the range 1 to 8.
    const Keys keys = Keys("09\rx ") + testing_support::keyF(1) + testing_support::keyF10 +
                      testing_support::keyUp + testing_support::keyEsc;
    ASSERT_TRUE(book.run(keys + "Q"));
    EXPECT_EQ(book.colours(), scheme);
    EXPECT_EQ(book.passes(), static_cast<int>(keys.list.size()) + 1);
}

TEST(ColourSettings, DefaultsComeBackWithD) {
    for (const char* d : {"d", "D"}) {
        SCOPED_TRACE(d);
        ColourBook book;
        book.colours() = ColourScheme{{1, 2, 3, 4, 5, 6, 7, 0}};
        // No Q follows, so the run ends for want of keys, after the screen was drawn again in the
        // restored colours.
        ASSERT_FALSE(book.run(d));
        EXPECT_EQ(book.colours(), kDefaults);
        const auto& console = book.machine.console;
        EXPECT_EQ(console.attrAt(4, 1), (Attr{5, 0}));
        EXPECT_EQ(console.attrAt(6, 18), (Attr{0, 7}));
        EXPECT_EQ(console.attrAt(9, 18), (Attr{7, 1}));
        EXPECT_EQ(console.attrAt(12, 18), (Attr{15, 0}));
    }
}

// A change shows at once in its own samples only; the grey instructions stay, and of the header
// only the clock follows the regular colours.
TEST(ColourSettings, ChangeShowsAtOnce) {
    ColourBook book;
    // 4 takes the regular background from 7 to 8, and 2 takes the frame background from 0 to 1.
    EXPECT_FALSE(book.run("42"));
    const auto& console = book.machine.console;
    EXPECT_EQ(console.attrAt(6, 18), (Attr{0, 8}));
    EXPECT_EQ(console.attrAt(9, 18), (Attr{7, 1}));
    EXPECT_EQ(console.attrAt(4, 1), (Attr{5, 1}));
    EXPECT_EQ(console.attrAt(14, 76), (Attr{5, 1}));
    for (int row : kInstructionRows)
        EXPECT_EQ(console.attrAt(row, 10), kGrey) << row;
    EXPECT_EQ(console.attrAt(1, 2), (Attr{0, 7}));
    EXPECT_EQ(console.attrAt(1, 32), (Attr{0, 7}));
    EXPECT_EQ(console.attrAt(1, 74), (Attr{0, 8}));
}

// S writes the user data file with the colours of the moment; leaving without it keeps the
// changes in memory only.
TEST(ColourSettings, SaveWritesTheUserDataFile) {
    ColourBook book;
    const std::string before = book.file(store::kUserDataFile);
    ASSERT_TRUE(book.run("4q"));
    EXPECT_EQ(book.file(store::kUserDataFile), before);
    EXPECT_EQ(book.colours().numbers[3], 8);

    // Two steps take the number from 7 to 9, S writes 9, and the third step reaches 10 in memory
    // only. The file must therefore hold 9 while the program holds 10.
    for (const char* keys : {"44s4q", "44S4Q"}) {
        SCOPED_TRACE(keys);
        ColourBook saved;
        ASSERT_TRUE(saved.run(keys));
        EXPECT_EQ(saved.file(store::kUserDataFile),
                  "\"01-05-1990\",3,3,\"\",5,0,0,9,7,1,15,0,5\r\n");
        EXPECT_EQ(saved.colours().numbers[3], 10);
    }
}

} // namespace
