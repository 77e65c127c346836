// kardello-init: writes a new, empty book into the current directory.
#include "commands/command_line.hpp"
#include "commands/program_place.hpp"
#include "platform/system_clock.hpp"
#include "store/book_lock.hpp"
#include "store/new_book.hpp"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

namespace {

constexpr const char* kAbout =
    "Writes a new, empty book into the current directory: kdl.kdl, Order.kdl and Udat.kdl,\n"
    "with the entry that heads the book and the owner's own entry. Never writes over a book.\n";

} // namespace

int main(int argc, char** argv) {
    const commands::Command command{
        .name = "kardello-init",
        .synopsis = "Usage: kardello-init\n",
        .about = kAbout,
        .notes = "See kardello-init(1).\n",
        .column = 17,
        .tooMany = "it writes into the current directory; cd there first, instead of '{}'",
    };
    // `line` is needed only for this test, as the command takes no operands; one that is given is
    // answered with the tooMany text.
    if (const commands::CommandLine line = command.parse(argc, argv); line.end) return *line.end;
    try {
        const std::filesystem::path dir = std::filesystem::current_path();
        // Taken before anything is written and held until the try block ends, so the new book is
        // complete before the lock is given up.
        const store::BookLock lock(dir);
        store::writeNewBook(dir, platform::SystemClock().today());
    } catch (const std::exception& failure) {
        // A lock that cannot be had and a book that cannot be written both end here, with the same
        // advice added to their own message.
        return command.fail(std::string(failure.what()) +
                            "\nkardello-init: nothing was written; start kardello here, or run "
                            "kardello-init in an empty directory");
    }
    // getenv() returns null when PATH is not set. The empty text used below in that case avoids
    // making a string from a null pointer.
    const char* searchPath = std::getenv("PATH");
    command.tell("A new book is ready here. Start it with: " +
                 commands::commandToRun("kardello", commands::programFolder(),
                                        searchPath ? searchPath : ""));
    return 0;
}
