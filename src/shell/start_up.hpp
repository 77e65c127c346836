#pragma once

#include "platform/platform.hpp"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace shell {

// A failure while the error screen itself was shown: the program cannot go on.
struct FatalFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// How a run ended, for what the program says once the terminal is given back.
struct RunEnd {
    int signal = 0; // the signal that asked the program to end, or 0
    // Q on the error screen: the cause of the failure that screen was shown for.
    std::optional<std::string> failure;
    // The unsaved letter files written because a letter in memory would have been dropped.
    std::vector<std::filesystem::path> keptLetters;
    // Why the letter in memory could not be kept on the disk when the program ended: it is lost.
    std::optional<std::string> letterLost;

    // What the program says of them once the terminal is given back, one line each.
    std::vector<std::string> letterNotes() const;
};

// The whole run in the book directory: start-up, cover, book, goodbye, and the error screen
// with its restarts. Returns when the user or a signal has ended the program; throws
// FatalFailure. Every end of a Program (a restart, the goodbye, Q, a signal) keeps its letter
// first, when it is in no file; a letter that no file could take at a restart goes on in the
// restarted Program.
RunEnd runKardello(platform::Platform& platform, const std::filesystem::path& bookDir);

} // namespace shell
