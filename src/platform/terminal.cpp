#include "platform/terminal.hpp"

#include "platform/system_clock.hpp"
#include "platform/system_disk.hpp"
#include "platform/system_printer.hpp"
#include "platform/terminal_codes.hpp"
#include "platform/terminal_events.hpp"
#include "platform/terminal_keyboard.hpp"
#include "platform/terminal_restore.hpp"
#include "platform/terminal_screen.hpp"
#include "platform/terminal_setup.hpp"
#include "platform/terminal_terminfo.hpp"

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
    return !capability("cup").empty();
}

bool hasColours() {
    const auto has = [](const char* name) { return !capability(name).empty(); };
    return (has("setaf") && has("setab")) || (has("setf") && has("setb")) || has("scp");
}

// The terminal's description read (setupterm), from the start to the end.
class Description {
public:
    Description(int fd, const char* term) {
        if (term == nullptr || *term == '\0')
            throw std::runtime_error(
                "TERM is not set: set it to the terminal's type, such as xterm-256color");
        int found = 0; // given somewhere to say so, setupterm neither prints nor exits
        if (setupterm(term, fd, &found) != 0)
            throw std::runtime_error("unknown terminal type \"" + std::string(term) +
                                     "\": set TERM to the terminal's type, such as xterm-256color");
        description_ = cur_term;
        if (!canPlaceText()) {
            del_curterm(description_);
            throw std::runtime_error(
                "the terminal type \"" + std::string(term) +
                "\" cannot place text on the screen: start Kardello in a terminal window "
                "with TERM set to its type, such as xterm-256color");
        }
    }
    ~Description() { del_curterm(description_); }
    Description(const Description&) = delete;
    Description& operator=(const Description&) = delete;

private:
    TERMINAL* description_;
};

termios modesOf(int fd) {
    termios modes{};
    tcgetattr(fd, &modes);
    return modes;
}

// The terminal in the program's use, from the start to the end.
class Session {
public:
    Session(int out, const char* term, bool ownsTerminal)
        : description_(out, term), shellModes_(modesOf(out)), setup_(out, shellModes_),
          depth_(colourDepth(hasColours(), tigetnum("colors"), tigetnum("pairs"))),
          codes_(terminalCodes(term)) {
        useLocaleCharacterSet();
        if (ownsTerminal) {
            restore_.emplace();
            events_.emplace();
        }
        setup_.begin();
        if (restore_) restore_->arm(out, shellModes_);
    }

    ~Session() { setup_.end(); }

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const TerminalSetup& setup() const { return setup_; }
    ColourDepth depth() const { return depth_; }
    const TerminalCodes& codes() const { return codes_; }

private:
    Description description_;
    termios shellModes_;
    TerminalSetup setup_;
    ColourDepth depth_;
    TerminalCodes codes_;
    // The handlers, when the terminal is ours: put back once the terminal is given back.
    std::optional<TerminalRestore> restore_;
    std::optional<TerminalEvents> events_;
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
        : session(fileno(out), term, ownsTerminal),
          console(fileno(out), session.depth(), session.codes()),
          keyboard(fileno(in), console, session.setup()),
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
