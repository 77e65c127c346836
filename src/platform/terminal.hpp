#pragma once

#include "platform/book_folder.hpp"
#include "platform/platform.hpp"

#include <cstdio>
#include <memory>

namespace platform {

// The real machine: the terminal as screen and keyboard (its description from terminfo), the C
// library's clock, the printer that KARDELLO_PRINTER names, the one for labels that
// KARDELLO_LABEL_PRINTER names (the same when it is unset or empty), and the disk that holds the
// book. Construction takes over the terminal; destruction, a fatal signal or exit gives it back as
// it was. Only one may be alive at a time. Failing to start is a std::runtime_error that says why.
class TerminalPlatform {
public:
    // The terminal on standard input and output, for the book in book.dir.
    explicit TerminalPlatform(const BookFolder& book);
    // Any stream pair, such as a pseudo-terminal or /dev/null, for measuring what is drawn. TERM
    // comes from the environment, xterm-256color when unset; an output that is not a terminal is
    // taken to be 80x25. The caller owns the streams; no signal is handled.
    TerminalPlatform(std::FILE* out, std::FILE* in, const BookFolder& book);
    ~TerminalPlatform();
    TerminalPlatform(const TerminalPlatform&) = delete;
    TerminalPlatform& operator=(const TerminalPlatform&) = delete;

    Platform& platform();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
