// kardello-init: writes a new, empty book into the current directory.
#include "platform/system_clock.hpp"
#include "shell/command_line.hpp"
#include "store/book_lock.hpp"
#include "store/new_book.hpp"

#include <exception>
#include <filesystem>
#include <getopt.h>
#include <string>

namespace {

constexpr const char* kUsage = "Usage: kardello-init\n";
constexpr const char* kHelp =
    "Writes a new, empty book into the current directory: kdl.kdl, Order.kdl and Udat.kdl,\n"
    "with the entry that heads the book and the owner's own entry. Never writes over a book.\n"
    "\n"
    "      --help     show this help and end\n"
    "      --version  show the version and end\n"
    "\n"
    "See kardello-init(1).\n";

constexpr shell::Command kCommand{"kardello-init", kUsage, kHelp};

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
    if (optind < argc)
        return kCommand.usageError(
            "it writes into the current directory; cd there first, instead of '" +
            std::string(argv[optind]) + "'");
    try {
        const std::filesystem::path dir = std::filesystem::current_path();
        const store::BookLock lock(dir);
        store::writeNewBook(dir, platform::SystemClock().today());
    } catch (const std::exception& failure) {
        return kCommand.fail(std::string(failure.what()) +
                             "\nkardello-init: nothing was written; start kardello here, or run "
                             "kardello-init in an empty directory");
    }
    kCommand.tell("A new book is ready here. Start it with: kardello");
    return 0;
}
