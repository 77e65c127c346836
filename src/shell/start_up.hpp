#pragma once

#include "platform/platform.hpp"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace shell {

// A failure while the error screen itself was shown: the program cannot go on.
struct FatalFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The whole run in the book directory: start-up, cover, book, goodbye, and the error screen
// with its restarts. Returns when the user has ended the program (0) or a signal has (the
// signal); throws FatalFailure. When the user ended it with Q on the error screen, `lastFailure`
// (if given) receives the cause of the failure that screen was shown for.
int runKardello(platform::Platform& platform, const std::filesystem::path& bookDir,
                std::string* lastFailure = nullptr);

} // namespace shell
