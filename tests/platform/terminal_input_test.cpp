#include "platform/terminal_input.hpp"

#include "platform/terminal_terminfo.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string_view>
#include <unistd.h>
#include <variant>
#include <vector>

namespace {

using namespace platform;

// The keys of xterm's description, read once.
const std::vector<KeySequence>& xtermSequences() {
    static const std::vector<KeySequence> sequences = [] {
        const int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
        int found = 0;
        EXPECT_EQ(setupterm("xterm-256color", fd, &found), 0) << "no terminfo for xterm-256color";
        auto read = terminalKeySequences();
        del_curterm(cur_term);
        close(fd);
        return read;
    }();
    return sequences;
}

// A byte of a UTF-8 locale: each above 127 is part of a longer character.
std::wint_t utf8Locale(int byte) {
    return byte < 0x80 ? static_cast<std::wint_t>(byte) : WEOF;
}

KeyInput key(int code) {
    return {KeyInput::Kind::key, static_cast<char32_t>(code)};
}
KeyInput ch(char32_t c) {
    return {KeyInput::Kind::character, c};
}

struct Wait {}; // nothing more came in time
using Step = std::variant<std::string_view, Wait>;

std::vector<KeyInput> read(const std::vector<KeySequence>& sequences, std::vector<Step> steps) {
    KeyReader reader(sequences, utf8Locale);
    std::vector<KeyInput> out;
    for (const Step& step : steps) {
        if (const auto* bytes = std::get_if<std::string_view>(&step)) reader.feed(*bytes, out);
        if (std::holds_alternative<Wait>(step)) reader.timedOut(out);
    }
    return out;
}

// What xterm sends with its keypad in the mode the program sets (smkx).
TEST(KeyReader, ReadsTheKeysOfTheTerminalsDescription) {
    const std::pair<std::string_view, int> cases[] = {
        {"\033OP", kKeyF1},
        {"\033[15~", kKeyF1 + 4},
        {"\033[21~", kKeyF10},
        {"\033OA", kKeyUp},
        {"\033OB", kKeyDown},
        {"\033OD", kKeyLeft},
        {"\033OC", kKeyRight},
        {"\033[5~", kKeyPgUp},
        {"\033[6~", kKeyPgDn},
        {"\033OH", kKeyHome},
        {"\033OF", kKeyEnd},
        {"\033[2~", kKeyIns},
        {"\033[3~", kKeyDel},
        {"\177", kKeyBackspace},
        {"\033OM", kKeyEnter},
        {"\033[1;5F", kKeyCtrlEnd},
        // Keys the program has no use for are still read whole, not typed as text.
        {"\033[23~", kOtherKey}, // F11
        {"\033[Z", kOtherKey},   // Shift+Tab
        {"\033[1;2A", kOtherKey},
        // Home and End as other terminals send them, which xterm's description lacks.
        {"\033[1~", kKeyHome},
        {"\033[4~", kKeyEnd},
        {"\033[H", kKeyHome},
        {"\033[F", kKeyEnd},
    };
    for (auto [bytes, code] : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(bytes)));
        EXPECT_EQ(read(xtermSequences(), {bytes}), std::vector{key(code)});
    }
}

TEST(KeyReader, HoldsTheStartOfAKeyUntilItEndsOrNothingMoreComes) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<KeyInput> read;
    };
    const Case cases[] = {
        {"a key over two reads", {"\033[", "5~"}, {key(kKeyPgUp)}},
        {"two keys in one read", {"\033OB\033[6~"}, {key(kKeyDown), key(kKeyPgDn)}},
        {"the start of a key, held", {"\033["}, {}},
        {"the start of a key that nothing follows", {"\033[", Wait{}}, {ch(27), ch('[')}},
        {"the start of a key and other bytes", {"\033[x"}, {ch(27), ch('['), ch('x')}},
        {"Esc alone, held", {"\033"}, {}},
        {"Esc alone", {"\033", Wait{}}, {ch(27)}},
        {"Esc and a key", {"\033\033OA"}, {ch(27), key(kKeyUp)}},
        // KeyDecoder makes F1 of these.
        {"Esc and a digit", {"\0331"}, {ch(27), ch('1')}},
        {"Enter", {"\r"}, {ch('\r')}},
        {"a character split over reads",
         {"\xc3", "\xa4", "\xe2\x82", "\xac"},
         {ch(U'ä'), ch(U'€')}},
        {"text and keys in order",
         {"a\033OD\xc3\xa4z"},
         {ch('a'), key(kKeyLeft), ch(U'ä'), ch('z')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read(xtermSequences(), c.steps), c.read);
    }
}

// Where a key's sequence begins another's, the longer is waited for, and the shorter read when
// the rest does not come.
TEST(KeyReader, AKeyThatBeginsALongerOneWaitsForIt) {
    const std::vector<KeySequence> sequences = {{"\033O", kKeyF1}, {"\033OA", kKeyUp}};
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<KeyInput> read;
    };
    const Case cases[] = {
        {"the longer", {"\033O", "A"}, {key(kKeyUp)}},
        {"the shorter, held", {"\033O"}, {}},
        {"the shorter, once nothing came", {"\033O", Wait{}}, {key(kKeyF1)}},
        {"the shorter, and what followed", {"\033Ox\033OA"}, {key(kKeyF1), ch('x'), key(kKeyUp)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read(sequences, c.steps), c.read);
    }
}

} // namespace
