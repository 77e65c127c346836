#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Every run-time failure of the program: a file that cannot be opened, read or written, a damaged
// data file, a colour number out of range. Caught in one place, which shows the error screen with
// the failure's line and, once the user has ended the program, the whole message.
struct RunFailure : std::runtime_error {
    explicit RunFailure(const std::string& what) : std::runtime_error(what) {}
    // `brief`: the message said in fewer words, for the screen's single line.
    RunFailure(const std::string& what, std::string brief)
        : std::runtime_error(what), brief_(std::move(brief)) {}

    // What the error screen shows: the file or destination and the cause, in one line.
    std::string line() const { return brief_.empty() ? what() : brief_; }

private:
    std::string brief_;
};

} // namespace platform
