#include "other/colour_settings.hpp"

#include "kit/program.hpp"
#include "store/reference_tables.hpp"
#include "store/user_data.hpp"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace other {

using kit::ScreenText;
using store::ColourSlot;

namespace {

// Black on light grey whatever the scheme, so that they stay readable while it changes.
constexpr int kInstructionFg = 0, kInstructionBg = 7;
constexpr int kInstructionColumn = 10;
constexpr std::array<std::pair<int, std::string_view>, 6> kInstructions = {{
    {17, " Press the number key indicated below to change colours. "},
    {19, " 1  to change BOX/LINES foreground,or  2 for background. "},
    {20, " 3  for  REGULAR  text  foreground,or  4 for background. "},
    {21, " 5  for  INSTRUCTIONS   foreground,or  6 for background. "},
    {22, " 7  for  HIGHLIGHTED    foreground,or  8 for background. "},
    {23, " Options:   D = default colours   S = save     Q = quit. "},
}};

constexpr std::array<ScreenText, 3> kSamples = {{
    {6, 18, ColourSlot::regular, " This is a sample of  REGULAR text colours."},
    {9, 18, ColourSlot::instruction, " This gives a sample of  INSTRUCTION  text. "},
    {12, 18, ColourSlot::highlight, " This shows how HIGHLIGHTED text will look. "},
}};

// The screen steps within 0 to 15; a number above that from the file starts again at 0.
std::int16_t nextColour(std::int16_t number) {
    return number >= 15 ? std::int16_t{0} : static_cast<std::int16_t>(number + 1);
}

// Drawn over itself after every key, without clearing: the samples show the new colours.
void drawSettings(kit::ScreenKit& screen) {
    screen.selectFixed(kInstructionFg, kInstructionBg);
    for (const auto& [row, text] : kInstructions)
        screen.print(row, kInstructionColumn, text);
    screen.drawBox(4, 1, 76, 14);
    screen.printTexts(kSamples);
}

} // namespace

void runColourSettings(kit::Program& program) {
    auto& screen = program.screen;
    // The header only now: later, only its clock follows the regular colours.
    screen.clearToBlack();
    screen.drawHeader();
    for (;;) {
        drawSettings(screen);
        const platform::Key key = screen.nextKey();
        switch (key.ch) { // an extended key has no character: nothing
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8': {
            store::ColourScheme colours = program.user().colours;
            std::int16_t& number = colours.numbers[key.ch - '1'];
            number = nextColour(number);
            program.setColours(colours);
            break;
        }
        case 'D':
        case 'd':
            program.setColours(store::defaultColours);
            break;
        case 'S':
        case 's':
            program.saveUserData(program.today());
            break;
        case 'Q':
        case 'q':
            return;
        default:
            break;
        }
    }
}

} // namespace other
