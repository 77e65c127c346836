#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Every run-time failure of the program: a file that cannot be opened, read or written, a damaged
// data file, a colour number out of range. Caught in one place, which shows the error screen. The
// message is for the developer and for the last-resort report; the error screen never shows it.
struct RunFailure : std::runtime_error {
    explicit RunFailure(const std::string& what) : std::runtime_error(what) {}
};

} // namespace platform
