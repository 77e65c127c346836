#include "platform/terminal_input.hpp"

#include "platform/terminal_codes.hpp"
#include "platform/terminal_terminfo.hpp"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// The keys the program knows, by their terminfo names. The keypad's corners are Home, PgUp, End
// and PgDn, as on the PC's own keypad.
constexpr std::pair<const char*, int> kKnownKeys[] = {
    {"kf1", kKeyF1},      {"kf2", kKeyF1 + 1},    {"kf3", kKeyF1 + 2},    {"kf4", kKeyF1 + 3},
    {"kf5", kKeyF1 + 4},  {"kf6", kKeyF1 + 5},    {"kf7", kKeyF1 + 6},    {"kf8", kKeyF1 + 7},
    {"kf9", kKeyF1 + 8},  {"kf10", kKeyF10},      {"khome", kKeyHome},    {"ka1", kKeyHome},
    {"kcuu1", kKeyUp},    {"kpp", kKeyPgUp},      {"ka3", kKeyPgUp},      {"kcub1", kKeyLeft},
    {"kcuf1", kKeyRight}, {"kend", kKeyEnd},      {"kc1", kKeyEnd},       {"kcud1", kKeyDown},
    {"knp", kKeyPgDn},    {"kc3", kKeyPgDn},      {"kich1", kKeyIns},     {"kdch1", kKeyDel},
    {"kent", kKeyEnter},  {"kbs", kKeyBackspace}, {"kEND5", kKeyCtrlEnd},
};

constexpr const char* kXtermCtrlEnd = "\033[1;5F";

constexpr std::pair<const char*, int> kOtherHomeAndEnd[] = {
    {"\033[1~", kKeyHome}, {"\033[4~", kKeyEnd}, {"\033[H", kKeyHome},
    {"\033[F", kKeyEnd},   {"\033OH", kKeyHome}, {"\033OF", kKeyEnd},
};

// Every key of the description, its standard capabilities and its extended ones (kDC5 and
// such), by name: all of them begin with 'k'.
std::vector<const char*> keyNames() {
    std::vector<const char*> names;
    for (const char* const* name = strnames; *name != nullptr; ++name)
        if (**name == 'k') names.push_back(*name);
    const TERMTYPE& type = cur_term->type;
    const int extended = type.ext_Booleans + type.ext_Numbers;
    for (int i = 0; i < type.ext_Strings; ++i)
        if (const char* name = type.ext_Names[extended + i]; name != nullptr && *name == 'k')
            names.push_back(name);
    return names;
}

} // namespace

std::vector<KeySequence> terminalKeySequences() {
    std::vector<KeySequence> sequences;
    const auto defined = [&](std::string_view bytes) {
        return std::any_of(sequences.begin(), sequences.end(),
                           [&](const KeySequence& s) { return s.bytes == bytes; });
    };
    const auto add = [&](const std::string& bytes, int code) {
        if (!bytes.empty() && !defined(bytes)) sequences.push_back({bytes, code});
    };
    for (auto [name, code] : kKnownKeys)
        add(capability(name), code);
    if (capability("kEND5").empty()) {
        std::erase_if(sequences, [](const KeySequence& s) { return s.bytes == kXtermCtrlEnd; });
        add(kXtermCtrlEnd, kKeyCtrlEnd);
    }
    for (const char* name : keyNames())
        add(capability(name), kOtherKey);
    for (auto [bytes, code] : kOtherHomeAndEnd)
        add(bytes, code);
    return sequences;
}

KeyReader::KeyReader(std::vector<KeySequence> sequences, LocaleBytes::ToWide toWide)
    : sequences_(std::move(sequences)), text_(toWide) {}

void KeyReader::feed(std::string_view bytes, std::vector<KeyInput>& out) {
    for (const char byte : bytes) {
        held_ += byte;
        resolve(false, out);
    }
}

void KeyReader::timedOut(std::vector<KeyInput>& out) {
    resolve(true, out);
}

void KeyReader::resolve(bool final, std::vector<KeyInput>& out) {
    while (!held_.empty()) {
        const KeySequence* atStart = nullptr; // the longest sequence the held bytes begin with
        bool longer = false;                  // a sequence goes on from them
        for (const KeySequence& s : sequences_) {
            if (s.bytes.size() > held_.size() && s.bytes.starts_with(held_)) longer = true;
            if (held_.starts_with(s.bytes) &&
                (atStart == nullptr || s.bytes.size() > atStart->bytes.size()))
                atStart = &s;
        }
        if (longer && !final) return;
        // The key they begin with, or else their first byte, is read, and the rest looked at
        // again.
        std::size_t used = 1;
        if (atStart != nullptr) {
            out.push_back({KeyInput::Kind::key, static_cast<char32_t>(atStart->code)});
            used = atStart->bytes.size();
        } else if (const auto c = text_.feed(static_cast<unsigned char>(held_[0]))) {
            out.push_back({KeyInput::Kind::character, *c});
        }
        held_.erase(0, used);
    }
}

} // namespace platform
