#pragma once

#include "platform/terminal_keys.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One thing read from the terminal: a key it sends as a sequence of its own (value is a
// KeyCode), or a character of typed text.
struct KeyInput {
    enum class Kind { key, character };
    Kind kind;
    char32_t value;
    friend bool operator==(const KeyInput&, const KeyInput&) = default;
};

struct KeySequence {
    std::string bytes;
    int code; // a KeyCode
};

// The key sequences of the terminal description in force (setupterm): every key it has, those
// the program knows first; where it has no Ctrl+End, the xterm one; and Home and End as other
// common terminals send them, for a TERM that does not match the terminal (TERM=xterm-256color
// inside tmux is a frequent one), where they mean nothing else.
std::vector<KeySequence> terminalKeySequences();

// Turns the bytes from the terminal into keys and characters, in order. Bytes that begin a key's
// sequence are held until they complete it, or until the reader reports that nothing more came
// in time (so Esc alone, or Esc and a digit, are characters); bytes that no key goes on with are
// characters. The first of several sequences that read the same is the one read.
class KeyReader {
public:
    KeyReader(std::vector<KeySequence> sequences, LocaleBytes::ToWide toWide);

    // Appends what these bytes complete to `out`.
    void feed(std::string_view bytes, std::vector<KeyInput>& out);
    // Holding the start of a sequence, to see whether the rest comes.
    bool waiting() const { return !held_.empty(); }
    // Nothing more came in time: what is held is read as it stands.
    void timedOut(std::vector<KeyInput>& out);

private:
    void resolve(bool final, std::vector<KeyInput>& out);

    std::vector<KeySequence> sequences_;
    LocaleBytes text_;
    std::string held_;
};

} // namespace platform
