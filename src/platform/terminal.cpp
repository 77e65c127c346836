#include "platform/terminal.hpp"

#include "platform/system_clock.hpp"
#include "platform/system_disk.hpp"
#include "platform/system_printer.hpp"
#include "platform/terminal_codes.hpp"
#include "platform/terminal_curses.hpp"
#include "platform/terminal_keyboard.hpp"
#include "platform/terminal_restore.hpp"
#include "platform/terminal_screen.hpp"

#include <clocale>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace platform {

namespace {

// Only the character set is taken from the user's locale, for what the screen can show and what
// the keyboard sends: the book's files hold numbers and dates the C way, whatever the language,
// and loading the other categories would only cost time at every start.
void useLocaleCharacterSet() {
    std::setlocale(LC_CTYPE, "");
}

// Every screen is drawn by placing text: a terminal without cursor addressing (TERM=dumb) would
// show it all on one line.
bool canPlaceText() {
    const char* cup = tigetstr("cup");
    return cup != nullptr && cup != reinterpret_cast<char*>(-1);
}

// One curses screen on a pair of streams, from newterm to endwin.
class Session {
public:
    Session(std::FILE* out, std::FILE* in, const char* term, bool ownsTerminal) {
        useLocaleCharacterSet();
        termios shellModes{};
        if (ownsTerminal) {
            restore_.emplace();
            tcgetattr(fileno(out), &shellModes);
        }
        screen_ = newterm(term, out, in);
        if (screen_ == nullptr)
            throw std::runtime_error(
                term != nullptr && *term != '\0'
                    ? "unknown terminal type \"" + std::string(term) +
                          "\": set TERM to the terminal's type, such as xterm-256color"
                    : "TERM is not set: set it to the terminal's type, such as xterm-256color");
        if (!canPlaceText()) {
            endwin();
            delscreen(screen_);
            throw std::runtime_error(
                "the terminal type \"" + std::string(term != nullptr ? term : "") +
                "\" cannot place text on the screen: start Kardello in a terminal window "
                "with TERM set to its type, such as xterm-256color");
        }
        set_escdelay(25); // Esc alone comes at once, not a second late
        cbreak();         // Ctrl+C still interrupts; the restore gives the terminal back then
        noecho();
        nonl(); // Enter reads as 13
        intrflush(stdscr, FALSE);
        // The screen encoder draws with the terminal's own codes, so curses starts no colours:
        // what it sends stays limited to setting the terminal up and handing it back.
        depth_ = colourDepth(has_colors(), tigetnum("colors"), tigetnum("pairs"));
        codes_ = terminalCodes(term != nullptr ? term : "");
        if (!isatty(fileno(out))) resize_term(kRows, kColumns);
        // Last: it sends what curses holds back, before the encoder's first byte.
        curs_set(0);
        if (restore_) restore_->arm(fileno(out), shellModes);
    }

    ~Session() {
        endwin();
        delscreen(screen_);
    }

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    ColourDepth depth() const { return depth_; }
    const TerminalCodes& codes() const { return codes_; }

private:
    // Declared first so that it outlives curses: it disarms only after endwin.
    std::optional<TerminalRestore> restore_;
    SCREEN* screen_ = nullptr;
    ColourDepth depth_ = ColourDepth::none;
    TerminalCodes codes_;
};

std::FILE* checkedTerminal(std::FILE* stream) {
    if (!isatty(fileno(stream)))
        throw std::runtime_error("its input and output must be a terminal: start it from a "
                                 "terminal window, without redirecting them");
    return stream;
}

} // namespace

struct TerminalPlatform::Impl {
    Impl(std::FILE* out, std::FILE* in, const char* term, bool ownsTerminal, const BookFolder& book)
        : session(out, in, term, ownsTerminal),
          console(fileno(out), session.depth(), session.codes()), keyboard(fileno(in), console),
          printer(book, std::getenv("KARDELLO_PRINTER")), disk(book.dir),
          platform(new Platform(console, keyboard, clock, printer, labelPort(book), disk)) {}

    // Unset or empty: labels go where everything else does.
    PrinterPort& labelPort(const BookFolder& book) {
        const char* named = std::getenv("KARDELLO_LABEL_PRINTER");
        if (named == nullptr || *named == '\0') return printer;
        labelPrinter.emplace(book, named, std::getenv("KARDELLO_PRINTER_TIMEOUT"),
                             "KARDELLO_LABEL_PRINTER");
        return *labelPrinter;
    }

    Session session;
    TerminalScreen console;
    TerminalKeyboard keyboard;
    SystemClock clock;
    SystemPrinter printer;
    std::optional<SystemPrinter> labelPrinter;
    SystemDisk disk;
    std::unique_ptr<Platform> platform;
};

TerminalPlatform::TerminalPlatform(const BookFolder& book)
    : impl_(std::make_unique<Impl>(checkedTerminal(stdout), checkedTerminal(stdin),
                                   std::getenv("TERM"), true, book)) {}

TerminalPlatform::TerminalPlatform(std::FILE* out, std::FILE* in, const BookFolder& book) {
    const char* term = std::getenv("TERM");
    impl_ = std::make_unique<Impl>(
        out, in, term != nullptr && *term != '\0' ? term : "xterm-256color", false, book);
}

TerminalPlatform::~TerminalPlatform() = default;

Platform& TerminalPlatform::platform() {
    return *impl_->platform;
}

} // namespace platform
