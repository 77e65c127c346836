// kardello: the address book, in the directory named or the current one.
#include "platform/terminal.hpp"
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

// Through stdio, not iostreams: the program then loads no stream or locale machinery it does not
// use (a fifth of its memory).
void say(std::FILE* to, const std::string& text) {
    std::fputs(text.c_str(), to);
}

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

int usageError(const std::string& message) {
    if (!message.empty()) say(stderr, "kardello: " + message + "\n");
    say(stderr, std::string(kUsage) + "Try 'kardello --help'.\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const option options[] = {{"help", no_argument, nullptr, 'h'},
                              {"version", no_argument, nullptr, 'v'},
                              {nullptr, 0, nullptr, 0}};
    for (int c; (c = getopt_long(argc, argv, "", options, nullptr)) != -1;) {
        switch (c) {
        case 'h':
            say(stdout, std::string(kUsage) + kHelp);
            return 0;
        case 'v':
            say(stdout, "kardello " KARDELLO_VERSION "\n");
            return 0;
        default:
            return usageError("");
        }
    }
    if (argc - optind > 1)
        return usageError("one book at a time, not '" + std::string(argv[optind + 1]) + "' too");
    try {
        const fs::path bookDir =
            fs::absolute(optind < argc ? fs::path(argv[optind]) : fs::current_path());
        if (!fs::is_directory(bookDir)) {
            say(stderr, "kardello: " + bookDir.string() + " is no directory\n");
            return 1;
        }
        // Not a damaged book but none at all: the error screen would only puzzle.
        if (store::bookFiles(bookDir).present.empty()) {
            say(stderr, "kardello: there is no book in " + bookDir.string() +
                            "\nkardello: to make a new one there: cd " + bookDir.string() +
                            " && kardello-init\n");
            return 1;
        }
        // Before the screen or any file: a second program on the book would lose names.
        const store::BookLock lock(bookDir);
        int signal = 0;
        std::string lastFailure;
        {
            platform::TerminalPlatform terminal(bookDir);
            signal = shell::runKardello(terminal.platform(), bookDir, &lastFailure);
        }
        // The terminal is given back: the user can now read what went wrong.
        if (!lastFailure.empty()) say(stderr, "kardello: the last failure: " + lastFailure + "\n");
        return signal == 0 ? 0 : 128 + signal;
    } catch (const shell::FatalFailure& failure) {
        // The terminal is already given back here.
        say(stderr, std::string("kardello: stopped: ") + failure.what() + "\n");
        return 1;
    } catch (const std::exception& failure) {
        say(stderr, std::string("kardello: ") + failure.what() + "\n");
        return 1;
    }
}
