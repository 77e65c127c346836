#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace shell {

// What every command says the same way: its usage, help and version, and why it cannot work on
// the book of a directory. Written through stdio, so that the program links no iostreams.
struct Command {
    std::string_view name;  // "kardello-import"
    std::string_view usage; // "Usage: kardello-import [--dry-run] FILE\n"
    std::string_view help;  // what --help shows after the usage

    // The message (if any), then the usage and a hint, on standard error: returns 2.
    int usageError(const std::string& message) const;
    int showHelp() const;    // returns 0
    int showVersion() const; // returns 0
    // "NAME: message" on standard error: returns 1.
    int fail(const std::string& message) const;
    // One line of a report on standard output.
    void tell(const std::string& line) const;

    // Why the book in `dir` cannot be worked on, or "": there is no book (`noBookHint` says what
    // to do), or one of its files is missing.
    static std::string bookProblem(const std::filesystem::path& dir, std::string_view noBookHint);
};

} // namespace shell
