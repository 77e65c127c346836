#pragma once

#include <array>
#include <filesystem>
#include <string>

namespace kit {

constexpr int kLetterLines = 20;  // lines 1 to 20 are the letter: shown, saved and printed
constexpr int kOverflowLine = 21; // what is pushed below line 20; F6 gives it back
constexpr int kLineWidth = 70;    // what a line shows, and where the word wrap breaks it

// The letter being written, kept for the whole run. Lines count from 1; a line may be longer than
// it shows (the word wrap can leave one so, and a letter file can bring one).
struct LetterText {
    std::array<std::string, kOverflowLine> lines;

    std::string& line(int n) { return lines[static_cast<std::size_t>(n - 1)]; }
    const std::string& line(int n) const { return lines[static_cast<std::size_t>(n - 1)]; }

    // The letter file bytes this letter had when it was last saved or retrieved: while it still
    // has them, it is safe in a file.
    std::string filed;
    // The unsaved letter file the letter came back from at the start, which keeps it (and takes
    // its changes, should it be kept again) until it is saved, printed or replaced; else empty.
    std::filesystem::path kept;
};

} // namespace kit
