// kardello: the address book, in the directory named or the current one. Messages go through
// stdio (shell::Command), not iostreams: the program then loads no stream or locale machinery.
#include "platform/terminal.hpp"
#include "platform/terminal_text.hpp"
#include "shell/command_line.hpp"
#include "shell/start_up.hpp"
#include "store/book.hpp"
#include "store/book_lock.hpp"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <getopt.h>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "Usage: kardello [DIRECTORY]\n";
constexpr const char* kHelp =
    "Opens the address book kept in DIRECTORY, or in the current directory: the files kdl.kdl,\n"
    "Order.kdl and Udat.kdl. kardello-init makes a new book; kardello-export and kardello-import\n"
    "move names out and in. The terminal must be at least 80 columns by 25 rows.\n"
    "\n"
    "      --help     show this help and end\n"
    "      --version  show the version and end\n"
    "\n"
    "See kardello(1) and the manual.\n";

constexpr shell::Command kCommand{"kardello", kUsage, kHelp};

} // namespace

int main(int argc, char** argv) {
    const option options[] = {{"help", no_argument, nullptr, 'h'},
                              {"version", no_argument, nullptr, 'v'},
                              {nullptr, 0, nullptr, 0}};
    for (int c; (c = getopt_long(argc, argv, "", options, nullptr)) != -1;) {
        switch (c) {
        case 'h':
            return kCommand.showHelp();
        case 'v':
            return kCommand.showVersion();
        default:
            return kCommand.usageError("");
        }
    }
    if (argc - optind > 1)
        return kCommand.usageError("one book at a time, not '" + std::string(argv[optind + 1]) +
                                   "' too");
    try {
        const fs::path bookDir =
            fs::absolute(optind < argc ? fs::path(argv[optind]) : fs::current_path());
        if (!fs::is_directory(bookDir)) return kCommand.fail(bookDir.string() + " is no directory");
        // Not a damaged book but none at all: the error screen would only puzzle.
        if (store::bookFiles(bookDir).present.empty())
            return kCommand.fail("there is no book in " + bookDir.string() +
                                 "\nkardello: to make a new one there: cd " + bookDir.string() +
                                 " && kardello-init");
        // Before the screen or any file: a second program on the book would lose names.
        const store::BookLock lock(bookDir);
        shell::RunEnd end;
        {
            platform::TerminalPlatform terminal(bookDir);
            end = shell::runKardello(terminal.platform(), bookDir);
        }
        // The terminal is given back: the user can now read what went wrong, and where a letter
        // went.
        for (const fs::path& kept : end.keptLetters)
            std::fputs(
                platform::terminalText("kardello: your letter is kept in " + kept.string() + "\n")
                    .c_str(),
                stderr);
        if (end.signal != 0) return 128 + end.signal;
        // Q on the error screen: the program ends after a failure.
        if (end.failure) return kCommand.fail("the last failure: " + *end.failure);
        return 0;
    } catch (const shell::FatalFailure& failure) {
        // The terminal is already given back here.
        return kCommand.fail(std::string("stopped: ") + failure.what());
    } catch (const std::exception& failure) {
        return kCommand.fail(failure.what());
    }
}
