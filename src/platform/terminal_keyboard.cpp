#include "platform/terminal_keyboard.hpp"

#include "platform/terminal_events.hpp"
#include "platform/terminal_restore.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cwchar>
#include <iterator>
#include <poll.h>
#include <system_error>
#include <unistd.h>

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

// How long the rest of a key's sequence may take after its first bytes: the terminal sends it at
// once, and a person typing Esc and then '[' is slower.
constexpr int kSequenceWaitMs = 25;

std::wint_t localeByte(int byte) {
    return std::btowc(byte);
}

} // namespace

TerminalKeyboard::TerminalKeyboard(int inputFd, TerminalScreen& screen, const TerminalSetup& setup)
    : inputFd_(inputFd), screen_(screen), setup_(setup),
      reader_(terminalKeySequences(), localeByte) {}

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
    // poll leaves out a descriptor of -1: one that is not watched.
    pollfd waits[] = {
        {inputFd_, POLLIN, 0}, {closeWakeFd(), POLLIN, 0}, {terminalEventFd(), POLLIN, 0}};
    pollfd& input = waits[0];
    const int polled = poll(waits, std::size(waits), static_cast<int>(wait.count()));
    if (polled > 0 && waits[1].revents != 0) return decoder_.ready(); // asked to end
    if (polled > 0 && input.revents == 0) {
        readAvailable(); // a resize or a Ctrl+Z
    } else if (polled == 0) {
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
        readAvailable(); // most likely a resize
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
    const EventsCame came = takeEvents();
    if (came.stop) suspend();
    // What the terminal shows after a resize or a stop is not what was sent: all of it again.
    if (came.resize || came.stop) screen_.fitToTerminal();
    std::vector<KeyInput> read;
    const bool gotAny = readBytes(read);
    while (reader_.waiting()) {
        pollfd input{inputFd_, POLLIN, 0};
        if (poll(&input, 1, kSequenceWaitMs) > 0 && readBytes(read)) continue;
        reader_.timedOut(read);
    }
    for (const KeyInput& input : read)
        feed(input);
    return gotAny;
}

// All the terminal has sent, without waiting.
bool TerminalKeyboard::readBytes(std::vector<KeyInput>& read) {
    bool gotAny = false;
    char bytes[256];
    for (pollfd input{inputFd_, POLLIN, 0}; poll(&input, 1, 0) > 0 && (input.revents & POLLIN);) {
        const ssize_t length = ::read(inputFd_, bytes, sizeof bytes);
        if (length < 0 && errno == EINTR) continue;
        if (length <= 0) break;
        reader_.feed({bytes, static_cast<std::size_t>(length)}, read);
        gotAny = true;
    }
    return gotAny;
}

void TerminalKeyboard::feed(KeyInput input) {
    const bool character = input.kind == KeyInput::Kind::character;
    if (screen_.tooSmall()) {
        // Keys typed at a screen that cannot be seen are dropped, but for the one that leaves.
        if (character && (input.value == U'q' || input.value == U'Q')) requestClose(kLeaveAsked);
    } else if (!character) {
        decoder_.feedCode(static_cast<int>(input.value));
    } else {
        decoder_.feedCharacter(input.value);
        if (decoder_.escapePending())
            pendingLeft_ = kEscapeWait;
        else if (decoder_.letterPending())
            pendingLeft_ = kMarkWait;
    }
}

// The shell gets the terminal back as it was for as long as the program is stopped. Ctrl+Z stops
// every process of the job at once: where the shell started a script that started us, it takes
// the terminal back as soon as the script stops, and changing the modes of a terminal that is no
// longer ours would stop us half-way (SIGTTOU), never to be set up again.
void TerminalKeyboard::suspend() {
    struct sigaction ignore {};
    sigemptyset(&ignore.sa_mask);
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    sigaction(SIGTTOU, &ignore, &previous);
    screen_.handBack();
    setup_.end();
    sigaction(SIGTTOU, &previous, nullptr);
    stopNow();
    setup_.begin();
}

} // namespace platform
