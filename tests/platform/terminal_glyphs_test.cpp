#include "platform/terminal_glyphs.hpp"

#include "support/book_fixture.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <string>

namespace {

using platform::Glyph;
using platform::GlyphTable;

// The key is a letter of the terminal's alternate character set, not the shape itself: 'q' there
// draws a horizontal line.
Glyph line(char key) {
    return {key, true};
}
Glyph text(wchar_t c) {
    return {c, false};
}

// LC_CTYPE as a test sets it, back as it was afterwards.
class CharacterSet {
public:
    // A null name only asks for the current locale. The answer is copied into a string because a
    // later setlocale call may overwrite the buffer it points to.
    CharacterSet() : old_(std::setlocale(LC_CTYPE, nullptr)) {}
    ~CharacterSet() { std::setlocale(LC_CTYPE, old_.c_str()); }
    // A copy would restore the locale a second time, at the end of its own lifetime.
    CharacterSet(const CharacterSet&) = delete;
    CharacterSet& operator=(const CharacterSet&) = delete;

    // On failure setlocale returns null and leaves the locale as it was.
    bool use(const char* name) { return std::setlocale(LC_CTYPE, name) != nullptr; }

    // The machine's Latin-1 locale, or else one that localedef writes into dir.
    bool useLatin1(const std::filesystem::path& dir) {
        // That the name loads does not prove the character set, so the codeset is checked as well
        // before the locale is accepted.
        if (use("en_US.ISO-8859-1") && isLatin1()) return true;
        // The slash in the output name makes localedef write to that directory instead of the
        // system's locale archive.
        const std::string command = "localedef -i en_US -f ISO-8859-1 '" + dir.string() +
                                    "/en_US.ISO-8859-1' >/dev/null 2>&1";
        // Any non-zero status, including a missing localedef, counts as having no such locale, and
        // the calling test is skipped.
        if (std::system(command.c_str()) != 0) return false;
        // Only while it loads: the locale path replaces the machine's own.
        setenv("LOCPATH", dir.c_str(), 1);
        // The result is kept so that LOCPATH is removed whether or not the load worked; a loaded
        // locale stays in force without it.
        const bool loaded = use("en_US.ISO-8859-1");
        unsetenv("LOCPATH");
        return loaded && isLatin1();
    }

private:
    static bool isLatin1() { return std::strcmp(nl_langinfo(CODESET), "ISO-8859-1") == 0; }
    std::string old_;
};

struct Case {
    unsigned char cp437;
    Glyph glyph;
};

// Both fields must match, since the character alone is ambiguous: 'x' as text is a letter, but as
// line drawing it is the vertical line of byte 179.
void expectGlyphs(const GlyphTable& table, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code page byte " << int(c.cp437));
        EXPECT_EQ(table[c.cp437].ch, c.glyph.ch);
        EXPECT_EQ(table[c.cp437].lineDrawing, c.glyph.lineDrawing);
    }
}

// The letters a table shows all lie below `limit`: nothing else reaches the terminal.
void expectTextBelow(const GlyphTable& table, wchar_t limit) {
    for (int c = 0; c < 256; ++c) {
        // Line-drawing entries hold a key instead of text, so the limit does not apply to them.
        if (!table[c].lineDrawing) {
            EXPECT_LT(table[c].ch, limit) << "code page byte " << c;
        }
    }
}

// The PC's pictures of bytes 0x00-0x1F, which show 0x00 as a blank, and of 0x7F: written out,
// since a converter of the code page gives control codes for them.
constexpr char32_t kPictures[32] = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
};
constexpr char32_t kPicture7F = U'⌂';

// The other bytes as glibc's converter of the code page reads them; 0 when it cannot.
char32_t convertedCp437(unsigned char byte) {
    const iconv_t converter = iconv_open("UTF-32BE", "IBM437");
    if (converter == reinterpret_cast<iconv_t>(-1)) return 0;
    char in[1] = {static_cast<char>(byte)};
    unsigned char out[4] = {};
    char* from = in;
    char* to = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1, outLeft = 4;
    const bool done =
        iconv(converter, &from, &inLeft, &to, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(converter);
    if (!done || outLeft != 0) return 0;
    return char32_t{out[0]} << 24 | char32_t{out[1]} << 16 | char32_t{out[2]} << 8 | out[3];
}

TEST(GlyphTable, Utf8LocaleShowsEveryGlyphAsItself) {
    CharacterSet set;
    ASSERT_TRUE(set.use("C.UTF-8"));
    const GlyphTable table = platform::glyphTable();
    for (int c = 0; c < 256; ++c) {
        SCOPED_TRACE(testing::Message() << "code page byte " << c);
        const auto byte = static_cast<unsigned char>(c);
        const char32_t expected = c < 0x20    ? kPictures[c]
                                  : c == 0x7F ? kPicture7F
                                              : convertedCp437(byte);
        ASSERT_NE(expected, 0u) << "the converter of IBM437 cannot read it";
        EXPECT_EQ(static_cast<char32_t>(table[c].ch), expected);
        EXPECT_FALSE(table[c].lineDrawing);
    }
}

// Boxes, blocks and arrows through the line-drawing set, letters without their marks.
TEST(GlyphTable, CLocaleShowsAsciiAndLineDrawing) {
    CharacterSet set;
    ASSERT_TRUE(set.use("C"));
    const GlyphTable table = platform::glyphTable();
    // Several bytes may share one key: single and double corners, 218 and 201, both become 'l',
    // because the set has no double lines. A byte with neither a key nor a similar letter, such as
    // 1, becomes '?'.
    expectGlyphs(table,
                 {
                     {218, line('l')}, {191, line('k')}, {192, line('m')}, {217, line('j')},
                     {196, line('q')}, {179, line('x')}, {195, line('t')}, {180, line('u')},
                     {194, line('w')}, {193, line('v')}, {197, line('n')}, {201, line('l')}, // ╔
                     {205, line('q')}, {186, line('x')}, {216, line('n')}, // ═ ║ ╪
                     {16, line('+')},  {17, line(',')},  {24, line('-')},  // ► ◄ ↑
                     {31, line('.')},  {219, line('0')}, {177, line('a')}, // ▼ █ ▒
                     {248, line('f')}, {241, line('g')}, {156, line('}')}, // ° ± £
                     {227, line('{')}, {250, line('~')}, {243, line('y')}, // π · ≤
                     {'A', text('A')}, {' ', text(' ')}, {'~', text('~')}, {130, text('e')},
                     {138, text('e')}, {147, text('o')},                   // é è ô
                     {128, text('C')}, {154, text('U')}, {164, text('n')}, // Ç Ü ñ
                     {225, text('s')}, {146, text('A')}, {255, text(' ')}, // ß Æ nbsp
                     {0, text(' ')},   {1, text('?')},   {127, text('?')}, // ☺ ⌂
                 });
    expectTextBelow(table, 0x80);
}

// The locale's own letters and signs come first; what it lacks as in the C locale.
TEST(GlyphTable, Latin1LocaleShowsItsOwnLettersFirst) {
    // Declared before the guard and so destroyed after it: the old locale is back before the
    // directory object goes away.
    testing_support::TempDir dir;
    CharacterSet set;
    if (!set.useLatin1(dir.path()))
        GTEST_SKIP() << "no ISO-8859-1 locale, and localedef could not make one";
    const GlyphTable table = platform::glyphTable();
    // Byte 248 shows the order of choice: here it is the real degree sign as text, while the C
    // locale uses line-drawing key 'f'. Byte 227 has no Latin-1 character and keeps its key '{'.
    expectGlyphs(table, {
                            {130, text(L'é')}, {138, text(L'è')}, {147, text(L'ô')},
                            {128, text(L'Ç')}, {225, text(L'ß')}, {146, text(L'Æ')},
                            {248, text(L'°')}, {241, text(L'±')}, {156, text(L'£')},
                            {250, text(L'·')}, {230, text(L'µ')}, {255, text(L'\u00A0')},
                            {218, line('l')},  {196, line('q')},  {179, line('x')},
                            {16, line('+')},   {227, line('{')},  {243, line('y')},
                            {159, text('f')},  {224, text('a')},  {1, text('?')}, // ƒ α ☺
                        });
    // Latin-1 covers exactly the code points below 0x100.
    expectTextBelow(table, 0x100);
}

// The line-drawing set as the terminal's description pairs it, and the ASCII stand-ins where it
// lacks a character.
TEST(LineDrawingCode, TheTerminalsOwnCharacterElseAnAsciiStandIn) {
    // xterm's pairs; the linux console's draws a block with its own character.
    constexpr std::string_view xterm = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
    constexpr std::string_view console =
        "++,,--..00__``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}c~~";
    struct Case {
        char key;
        std::string_view acsc;
        std::string bytes;
        bool lineDrawing;
    };
    const Case cases[] = {
        {'q', xterm, "q", true},  {'l', xterm, "l", true},  {'}', console, "c", true},
        {'q', "", "-", false},    {'x', "", "|", false},    {'l', "", "+", false},
        {'j', "", "+", false},    {'0', xterm, "#", false}, {'+', xterm, ">", false},
        {'.', xterm, "v", false}, {'a', "", ":", false},    {'f', "", "'", false},
        {'~', "", "o", false},    {'q', "x", "-", false}, // a pair cut short
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.key) + " in \"" + std::string(c.acsc) + "\"");
        const platform::GlyphCode code = platform::lineDrawingCode(c.key, c.acsc);
        EXPECT_EQ(code.bytes, c.bytes);
        EXPECT_EQ(code.lineDrawing, c.lineDrawing);
    }
}

} // namespace
