// kardello-find: prints the names of a book that hold the words, or the telephone, asked for.
#include "commands/command_line.hpp"
#include "commands/find_names.hpp"
#include "commands/open_book.hpp"
#include "store/book.hpp"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* kAbout =
    "Prints every name of the book whose fields hold all the WORDs, each as the detail panel of\n"
    "the book shows it: six lines, the names apart by an empty line. A word may be part of a\n"
    "longer one, and its letters are compared without their case and marks (mull finds Müller).\n"
    "The book is the one in the current directory, or in DIR.\n";
constexpr const char* kNotes =
    "Ends with 0 when it found a name, 1 when it found none, 2 on a wrong command line or a book\n"
    "it cannot read. The book may be open in kardello meanwhile. See kardello-find(1).\n";
// A failure, told apart from finding nothing.
constexpr int kCannot = 2;

// What the command line asks of the search.
struct Settings {
    // Unset means the current directory; a relative DIR is made absolute from there in main().
    std::optional<fs::path> book;
    // Kept as typed, punctuation included. Unset means that no telephone was asked for, which
    // main() needs to know when no WORD is given either.
    std::optional<std::string> phone;
    bool withOwner = false;
};

// The command: its usage, help and options, each option taking its value into `settings`.
commands::Command describe(Settings& settings) {
    return {
        .name = "kardello-find",
        .synopsis = "Usage: kardello-find [-C DIR] [--phone=NUMBER] [--with-owner] [WORD...]\n",
        .about = kAbout,
        .options = {{.name = "book",
                     .letter = 'C',
                     .argument = "DIR",
                     .help = "the book in DIR instead of the current directory",
                     .take = commands::keepValue(settings.book),
                     .completeValue = commands::Completion::directories},
                    {.name = "phone",
                     .argument = "NUMBER",
                     .help = "the names with this home or work telephone; only the digits\n"
                             "count, and the area code may be left out",
                     .take =
                         [&settings](const std::string& value) {
                             // A value without a single digit, such as "home", would leave nothing
                             // to compare, so it is refused here. "(613) 5" passes, and the text
                             // is stored whole, not just its digits.
                             if (commands::digitsOf(value).empty())
                                 return "--phone takes a telephone number, not '" + value + "'";
                             settings.phone = value;
                             return std::string();
                         }},
                    {.name = "with-owner",
                     .help = "the owner's own entry too",
                     .take = commands::setFlag(settings.withOwner)}},
        .notes = kNotes,
        .column = 24,
        .manyOperands = true,
    };
}

} // namespace

// The status is part of the command's interface: scripts tell a name found (0) from none found (1)
// and from a failure (2). Every way out after parsing has to keep the three apart, usageError()
// included.
int main(int argc, char** argv) {
    Settings settings;
    const commands::Command command = describe(settings);
    const commands::CommandLine line = command.parse(argc, argv);
    // Parsing has already finished the run, and `end` holds its exit status.
    if (line.end) return *line.end;
    // Words and telephone are each optional, but without both the search would have no condition
    // at all.
    if (line.operands.empty() && !settings.phone)
        return command.usageError("what to find? Give a word of the name, or --phone=NUMBER");
    try {
        const fs::path dir = fs::absolute(settings.book.value_or(fs::current_path()));
        // An empty text means that the book can be used. A problem is warned of and returned as
        // kCannot, since 1 would read as a search that found nothing.
        if (const std::string problem = commands::bookProblem(dir, "; name it with -C DIR");
            !problem.empty()) {
            command.warn(problem);
            return kCannot;
        }
        // Never under the book's lock, which the open program holds: read only, and leave a save
        // that was interrupted to the next program that opens the book to change it.
        store::Book book(dir);
        book.loadWithoutRecovery();
        // All records are read once into memory; both the search and the printing below work on
        // this copy, so the numbers found fit it.
        const std::vector<store::AddressRecord> records = book.readRecords();
        const commands::NameQuery query(line.operands, settings.phone);
        // The result holds record numbers counted from 1, not positions in the vector.
        const std::vector<int> found =
            commands::findNames(records, book.index(), query, settings.withOwner);
        // The empty line goes before each name but the first, so three names have two empty lines
        // between them and none at the end.
        for (std::size_t i = 0; i < found.size(); ++i) {
            if (i > 0) command.tell("");
            // Record number 1 stands at records[0], hence the subtraction.
            for (const std::string& text :
                 commands::shownName(records[static_cast<std::size_t>(found[i] - 1)]))
                command.tell(text);
        }
        // Output may still sit in the buffer, and a failure to write it shows only when it is
        // flushed. The exception turns it into status 2 instead of a success with lines lost.
        if (std::fflush(stdout) != 0) throw std::runtime_error("cannot write to standard output");
        return found.empty() ? 1 : 0;
    } catch (const std::exception& failure) {
        // This catch takes failures of loading, searching and writing alike, and gives them all
        // the status 2.
        command.warn(failure.what());
        return kCannot;
    }
}
