// kardello: the address book, in the directory named or the current one. Messages go through
// stdio (commands::Command), not iostreams: the program then loads no stream or locale machinery.
#include "commands/command_line.hpp"
#include "commands/program_place.hpp"
#include "platform/terminal.hpp"
#include "platform/terminal_text.hpp"
#include "shell/start_up.hpp"
#include "store/book.hpp"
#include "store/book_files.hpp"
#include "store/book_lock.hpp"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* kAbout =
    "Opens the address book kept in DIRECTORY, or in the current directory: the files kdl.kdl,\n"
    "Order.kdl and Udat.kdl. kardello-init makes a new book; kardello-export and kardello-import\n"
    "move names out and in. The terminal must be at least 80 columns by 25 rows.\n";

constexpr const char* kEnvironment =
    "Environment:\n"
    "  KARDELLO_PRINTER          where printouts go: a file or device, or |command (|lp -d\n"
    "                            sheets); unset, printout.txt in the book's directory\n"
    "  KARDELLO_LABEL_PRINTER    where labels go, in the same forms; unset, KARDELLO_PRINTER\n"
    "  KARDELLO_PRINTER_TIMEOUT  seconds a printout may make no progress; default 30\n\n";

} // namespace

int main(int argc, char** argv) {
    const std::string notes = std::string(kEnvironment) + "See kardello(1) and the manual: " +
                              commands::manualPlace(commands::programFolder()).string() + "\n";
    const commands::Command command{
        .name = "kardello",
        .synopsis = "Usage: kardello [DIRECTORY]\n",
        .about = kAbout,
        .notes = notes,
        .column = 17,
        .operand = true,
        .tooMany = "one book at a time, not '{}' too",
        .completeOperand = commands::Completion::directories,
    };
    const commands::CommandLine line = command.parse(argc, argv);
    if (line.end) return *line.end;
    try {
        const fs::path bookDir =
            fs::absolute(line.operands.empty() ? fs::current_path() : fs::path(line.operands[0]));
        if (!fs::is_directory(bookDir)) return command.fail(bookDir.string() + " is no directory");
        // Not a damaged book but none at all: the error screen would only puzzle.
        if (store::bookFiles(bookDir).present.empty())
            return command.fail("there is no book in " + bookDir.string() +
                                "\nkardello: to make a new one there: cd " + bookDir.string() +
                                " && kardello-init");
        // Before the screen or any file: a second program on the book would lose names.
        const store::BookLock lock(bookDir);
        shell::RunEnd end;
        {
            platform::TerminalPlatform terminal(store::bookFolder(bookDir));
            end = shell::runKardello(terminal.platform(), bookDir);
        }
        // The terminal is given back: the user can now read what went wrong, and where a letter
        // went.
        for (const std::string& note : end.letterNotes())
            std::fputs(platform::terminalText("kardello: " + note + "\n").c_str(), stderr);
        if (end.signal > 0) return 128 + end.signal; // not kLeaveAsked: the user's own choice
        // Q on the error screen: the program ends after a failure.
        if (end.failure) return command.fail("the last failure: " + *end.failure);
        return 0;
    } catch (const shell::FatalFailure& failure) {
        // The terminal is already given back here.
        return command.fail(std::string("stopped: ") + failure.what());
    } catch (const std::exception& failure) {
        return command.fail(failure.what());
    }
}
