#include "shell/error_screen.hpp"

#include "kit/program.hpp"
#include "platform/code_page/code_page_text.hpp"
#include "platform/code_page/utf8.hpp"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace shell {

using kit::Program;
using kit::ScreenKit;
using kit::ScreenText;
using store::ColourSlot;

namespace {

constexpr std::array<ScreenText, 7> kTexts = {{
    {5, 10, ColourSlot::frame, " An ERROR has occured. "},
    {7, 10, ColourSlot::frame, " Some possibilities are: "},
    {10, 15, ColourSlot::instruction, " Printer is OFF, OFFLINE, or OUT OF PAPER. "},
    {12, 15, ColourSlot::instruction, " If you use your disk for other files, DISK MAY BE FULL. "},
    {14, 15, ColourSlot::instruction,
     " One or more of the files required by Kardello is missing. "},
    {18, 4, ColourSlot::regular,
     " Consult the MANUAL for possible corrections and press any key to continue "},
    {20, 4, ColourSlot::regular,
     " or press the  Q  key to exit to the Disk Operating System (DOS). "},
}};

// The failure's own line: in the blank row below the causes, so that the user reads which one
// it was before choosing, and from the column of the texts below it to the screen's edge.
constexpr int kReasonRow = 16;
constexpr int kReasonColumn = 4;
// Column 80 stays blank, as the status line leaves it.
constexpr int kLastColumn = 79;

// The reason as the screen can show it, and in its room: the book's files by their own names,
// since the user is in the book; names and causes come as UTF-8, or as a file name's bytes.
std::string screenText(std::string_view reason, const std::filesystem::path& bookDir) {
    std::string text(reason);
    const std::string prefix = (bookDir / "").string();
    for (std::size_t at; (at = text.find(prefix)) != std::string::npos;)
        text.erase(at, prefix.size());
    if (platform::isUtf8(text)) return platform::codePageFromUtf8(text).bytes;
    for (char& c : text)
        if (static_cast<unsigned char>(c) >= 0x80 || static_cast<unsigned char>(c) < 0x20) c = '?';
    return text;
}

} // namespace

ErrorChoice showErrorScreen(Program& program, std::string_view reason) {
    ScreenKit& screen = program.screen;
    screen.clearToBlack();
    screen.drawHeader();
    program.closeFiles();
    screen.printTexts(kTexts);
    if (!reason.empty()) {
        const std::string line = " " + screenText(reason, program.dir()) + " ";
        screen.selectColours(ColourSlot::instruction);
        screen.print(kReasonRow, kReasonColumn,
                     std::string_view(line).substr(0, kLastColumn - kReasonColumn + 1));
    }
    // A key typed ahead was meant for the screen that failed, not as an answer here.
    if (program.platform.keyboard.keyWaiting()) screen.readKey();
    const platform::Key key = screen.nextKey();
    return key.is('Q') || key.is('q') ? ErrorChoice::quit : ErrorChoice::restart;
}

} // namespace shell
