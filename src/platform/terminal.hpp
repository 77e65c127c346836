#pragma once

#include "platform/platform.hpp"

#include <memory>

namespace platform {

// The real machine: the ncursesw terminal as screen and keyboard, the C library's clock.
// Construction takes over the terminal; destruction, a fatal signal or exit gives it back as it
// was.
class TerminalPlatform {
public:
    TerminalPlatform();
    ~TerminalPlatform();
    TerminalPlatform(const TerminalPlatform&) = delete;
    TerminalPlatform& operator=(const TerminalPlatform&) = delete;

    Platform& platform();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
