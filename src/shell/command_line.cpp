/*
 * Builds the messages the commands share and returns the exit code that belongs to each. Errors go
 * to standard error, while help, version and reports go to standard output, so redirected output
 * stays free of error text. All of them pass through one function that filters the text for the
 * terminal.
 */
#include "shell/command_line.hpp"

#include "platform/terminal_text.hpp"
#include "store/book.hpp"

#include <cstdio>

namespace shell {

namespace {

// Every message may hold names and paths from files and folders: none reaches the terminal as
// a control code.
void say(std::FILE* to, const std::string& text) {
    std::fputs(platform::terminalText(text).c_str(), to);
}

} // namespace

// An empty message skips the first line and leaves just the usage and the hint.
int Command::usageError(const std::string& message) const {
    if (!message.empty()) say(stderr, std::string(name) + ": " + message + "\n");
    say(stderr, std::string(usage) + "Try '" + std::string(name) + " --help'.\n");
    return 2;
}

int Command::showHelp() const {
    say(stdout, std::string(usage) + std::string(help));
    return 0;
}

int Command::showVersion() const {
    // KARDELLO_VERSION must be a string literal, because it is joined to its neighbours at compile
    // time.
    say(stdout, std::string(name) + " " KARDELLO_VERSION "\n");
    return 0;
}

int Command::fail(const std::string& message) const {
    say(stderr, std::string(name) + ": " + message + "\n");
    return 1;
}

void Command::tell(const std::string& line) const {
    say(stdout, line + "\n");
}

// The order of the tests matters: with no files at all the book is absent, and only then does a
// gap mean a damaged one. Only the first missing file is named.
std::string Command::bookProblem(const std::filesystem::path& dir, std::string_view noBookHint) {
    const store::BookFiles files = store::bookFiles(dir);
    if (files.present.empty())
        return "there is no book in " + dir.string() + std::string(noBookHint);
    if (!files.missing.empty())
        return "the book in " + dir.string() + " has no " + std::string(files.missing.front()) +
               "; open it in kardello to see what is wrong";
    return "";
}

} // namespace shell
