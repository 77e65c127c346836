#include "platform/terminal_keyboard.hpp"

#include "platform/terminal_restore.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cwchar>
#include <langinfo.h>
#include <poll.h>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace platform {

namespace {

using namespace std::chrono_literals;

// How long an Esc waits for a digit that makes it a function key. Terminals that send Alt+digit
// as Esc and the digit send both at once; a person pressing Esc, then a digit, may take a second
// (the manual promises one, with room to spare). A lone Esc is ignored by nearly every screen, so
// its delay costs little.
constexpr std::chrono::milliseconds kEscapeWait = 1500ms;

// How long a letter waits for a combining mark: the terminal sends both for one key, at once,
// though sometimes in two reads. Short enough not to be seen as a slower letter.
constexpr std::chrono::milliseconds kMarkWait = 30ms;

// readKey waits in passes of this length; a pass ends early on any input. Longer than a minute,
// the longest the clock's wait asks for.
constexpr std::chrono::milliseconds kReadPass = 70s;

// Where the terminal description has no Ctrl+End, we teach curses the xterm sequence under a
// code far above those curses gives the terminal's own extended keys.
constexpr const char* kXtermCtrlEnd = "\033[1;5F";
constexpr int kOwnCtrlEndCode = KEY_MAX + 0x400;

// Curses must already decode this window's keys (keypad), or key_defined knows nothing.
int ctrlEndCode() {
    const char* sequence = tigetstr("kEND5");
    if (sequence != nullptr && sequence != reinterpret_cast<char*>(-1))
        if (const int code = key_defined(sequence); code > 0) return code;
    if (const int code = key_defined(kXtermCtrlEnd); code > 0) return code;
    define_key(kXtermCtrlEnd, kOwnCtrlEndCode);
    return kOwnCtrlEndCode;
}

// Home and End as other common terminals send them, for a TERM that does not match the terminal
// (TERM=xterm-256color inside tmux is a frequent one): otherwise they would type "[1~".
void learnOtherHomeAndEnd() {
    const std::pair<const char*, int> others[] = {{"\033[1~", KEY_HOME}, {"\033[4~", KEY_END},
                                                  {"\033[H", KEY_HOME},  {"\033[F", KEY_END},
                                                  {"\033OH", KEY_HOME},  {"\033OF", KEY_END}};
    for (auto [sequence, code] : others)
        if (key_defined(sequence) == 0) define_key(sequence, code);
}

WINDOW* newInputPad() {
    WINDOW* pad = newpad(1, 1);
    if (pad == nullptr) throw std::runtime_error("curses cannot make its input window");
    keypad(pad, TRUE);
    nodelay(pad, TRUE);
    learnOtherHomeAndEnd();
    return pad;
}

std::wint_t localeByte(int byte) {
    return std::btowc(byte);
}

bool utf8Locale() {
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

} // namespace

TerminalKeyboard::TerminalKeyboard(int inputFd, TerminalScreen& screen)
    : inputFd_(inputFd), screen_(screen), input_(newInputPad()), decoder_(ctrlEndCode()) {
    if (!utf8Locale()) localeBytes_.emplace(localeByte);
}

TerminalKeyboard::~TerminalKeyboard() {
    delwin(input_);
}

int TerminalKeyboard::closeSignal() {
    return pendingCloseSignal();
}

bool TerminalKeyboard::keyWaiting() {
    readAvailable();
    return decoder_.ready();
}

bool TerminalKeyboard::awaitKey(std::chrono::milliseconds timeout) {
    if (keyWaiting()) return true;
    if (closeSignal() != 0) return false;
    const bool pending = decoder_.escapePending() || decoder_.letterPending();
    const auto wait =
        std::clamp(pending ? std::min(timeout, pendingLeft_) : timeout, 0ms, kReadPass);
    pollfd waits[] = {{inputFd_, POLLIN, 0}, {closeWakeFd(), POLLIN, 0}};
    pollfd& input = waits[0];
    const int polled = poll(waits, waits[1].fd >= 0 ? 2 : 1, static_cast<int>(wait.count()));
    if (polled > 0 && waits[1].revents != 0) return decoder_.ready(); // asked to end
    if (polled == 0) {
        // Counted by the waits, not by a clock, which faketime may hold still.
        if (pending && (pendingLeft_ -= wait) <= 0ms) decoder_.waitTimedOut();
    } else if (polled > 0) {
        if (readAvailable()) {
            emptyReads_ = 0;
        } else if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 || ++emptyReads_ > 3) {
            // Readable but nothing to read, again and again: the terminal is gone, as when its
            // window closes.
            requestClose(SIGHUP);
        }
    } else if (errno == EINTR) {
        readAvailable(); // most likely a resize, which curses reports as a key
    } else {
        throw std::system_error(errno, std::generic_category(), "waiting for a key");
    }
    return decoder_.ready();
}

bool TerminalKeyboard::escapeTyped() {
    readAvailable();
    // Nothing else is awaited now: a lone Esc need not wait to be told from a longer key.
    if (decoder_.escapePending() || decoder_.letterPending()) decoder_.waitTimedOut();
    bool escape = false;
    while (decoder_.ready())
        escape = decoder_.take().is(27) || escape;
    return escape;
}

Key TerminalKeyboard::readKey() {
    while (!awaitKey(kReadPass))
        if (closeSignal() != 0) return Key::extended(0); // no key will come: nothing to act on
    return decoder_.take();
}

bool TerminalKeyboard::readAvailable() {
    bool gotAny = false;
    if (localeBytes_) {
        for (int code; (code = wgetch(input_)) != ERR; gotAny = true) {
            if (code >= KEY_MIN) {
                feed(KEY_CODE_YES, static_cast<wint_t>(code));
            } else if (const auto c = localeBytes_->feed(static_cast<unsigned char>(code))) {
                feed(OK, *c);
            }
        }
        return gotAny;
    }
    wint_t value;
    for (int kind; (kind = wget_wch(input_, &value)) != ERR; gotAny = true)
        feed(kind, value);
    return gotAny;
}

void TerminalKeyboard::feed(int kind, wint_t value) {
    if (kind == KEY_CODE_YES && value == KEY_RESIZE) {
        screen_.fitToTerminal();
    } else if (screen_.tooSmall()) {
        // Keys typed at a screen that cannot be seen are dropped, but for the one that leaves.
        if (kind == OK && (value == L'q' || value == L'Q')) requestClose(kLeaveAsked);
    } else if (kind == KEY_CODE_YES) {
        decoder_.feedCode(static_cast<int>(value));
    } else {
        decoder_.feedCharacter(static_cast<char32_t>(value));
        if (decoder_.escapePending())
            pendingLeft_ = kEscapeWait;
        else if (decoder_.letterPending())
            pendingLeft_ = kMarkWait;
    }
}

} // namespace platform
