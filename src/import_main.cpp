// kardello-import: adds the names of a vCard or CSV file to the book in the current directory.
#include "commands/command_line.hpp"
#include "commands/open_book.hpp"
#include "interchange/import_file.hpp"
#include "interchange/malformed_input.hpp"
#include "platform/system_clock.hpp"

#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kAbout =
    "Adds the names of FILE to the book in the current directory, after its last name, and\n"
    "files them in alphabetical order. FILE is a vCard file (.vcf: vCard 2.1, 3.0 or 4.0, as\n"
    "phones and address books write them) or a CSV table: the export of Google Contacts,\n"
    "Outlook or Thunderbird, or one whose header row names fields of the book, as\n"
    "kardello-export writes it; - reads standard input.\n"
    "\n"
    "A name already in the book (same family name, first name and home telephone) is not\n"
    "added; a value longer than its field is cut, but never a telephone number; letters the\n"
    "book's code page lacks are written with near ones (l for \xC5\x82), other scripts in Latin\n"
    "letters. Every such change is told, and what the book has no place for.\n"
    "\n"
    "The groups of the cards (CATEGORIES, group cards of iCloud and vCard 4.0) and of the rows\n"
    "(Google's Labels, Outlook's Categories) choose which names to add: --list-groups shows\n"
    "them, --group takes only theirs. A group's name is compared without case and marks.\n";
constexpr const char* kNotes =
    "A card or row that cannot be read is told with its line and passed over, and the others\n"
    "are added; the status is then 1. A file that is no vCard or CSV table at all, or more\n"
    "names than the book has room for (500 in all), adds nothing. The book must not be open in\n"
    "kardello. See kardello-import(1).\n";

// What the command line asks of the import.
struct Settings {
    // dryRun and listGroups both ask for a run that leaves the book unchanged, and main() loads
    // the book for either in the same way. strict concerns the reading of the file.
    bool dryRun = false, strict = false, listGroups = false;
    // One entry for each --group, as typed; GroupChoice makes the keys they are compared by.
    std::vector<std::string> groups;
};

// The command: its usage, help and options, each option taking its value into `settings`.
commands::Command describe(Settings& settings) {
    return {
        .name = "kardello-import",
        .synopsis = "Usage: kardello-import [--dry-run] [--strict] [--group NAME]... FILE\n"
                    "       kardello-import --list-groups FILE\n",
        .about = kAbout,
        .options = {{.name = "dry-run",
                     .help = "show what would be added, and change nothing",
                     .take = commands::setFlag(settings.dryRun)},
                    {.name = "strict",
                     .help = "add nothing when a card, a row or a line cannot be read",
                     .take = commands::setFlag(settings.strict)},
                    {.name = "group",
                     .argument = "NAME",
                     .help = "add only the names of the group NAME; give it again for more groups",
                     .take =
                         [&settings](const std::string& name) {
                             // An empty name could match no group, as groups without a name are
                             // never collected, so the import would quietly add nothing. The
                             // message says so at once.
                             if (name.empty()) return std::string("which group? Name it");
                             settings.groups.push_back(name);
                             return std::string();
                         }},
                    {.name = "list-groups",
                     .help = "show the groups of FILE, how many names each holds and how many\n"
                             "of them the book lacks, and the room in the book; add nothing",
                     .take = commands::setFlag(settings.listGroups)}},
        .notes = kNotes,
        .column = 21,
        .operand = true,
        .missing = "which file? Name the .vcf or .csv file to import",
        .tooMany = "one file at a time, not '{}' too",
        .completeOperand = commands::Completion::files,
    };
}

} // namespace

// The file is read in full before the book is opened, and the book is loaded before names are
// added. Each step can end the run, and the earlier it does, the less has been touched.
int main(int argc, char** argv) {
    Settings settings;
    const commands::Command command = describe(settings);
    const commands::CommandLine line = command.parse(argc, argv);
    if (line.end) return *line.end;
    // Relies on parsing to have ended the run when FILE is missing; otherwise there would be no
    // first operand. The reference stays good because `line` lives as long as main().
    const std::string& fileName = line.operands[0];
    // Used only where it is certain that the book was not changed. The second line names the
    // program itself, being part of the same message, and the status is handed back for the caller
    // to return.
    const auto nothingAdded = [&](const std::string& why) {
        return command.fail(why + "\nkardello-import: nothing was added");
    };

    try {
        const std::filesystem::path dir = std::filesystem::current_path();
        // Declared outside the inner try, since the source is needed long after the reading is
        // done.
        interchange::ImportSource source;
        try {
            // No lock is held yet, so waiting for standard input, when the name is -, does not
            // keep the book from other programs.
            source = interchange::readImport(fileName, settings.strict);
        } catch (const interchange::MalformedInput& malformed) {
            return nothingAdded(fileName + ", " + malformed.what());
        }
        if (const std::string problem = commands::bookProblem(
                dir, "; make one with kardello-init, or start in the directory of your book");
            !problem.empty())
            return command.fail(problem);
        store::Book book(dir);
        // Lives until the end of the outer try, so a lock taken below covers the whole import.
        // Being declared after `book`, it is also released before the book is destroyed.
        std::optional<store::BookLock> lock;
        try {
            // The last argument is true when this run will not change the book. BookInUse is
            // caught apart from other failures because the user can then be told that nothing was
            // added.
            commands::loadToChange(book, lock, settings.dryRun || settings.listGroups);
        } catch (const store::BookInUse& inUse) {
            return nothingAdded(inUse.what());
        }
        // Listing returns before importNames(), so --group, --dry-run and --list-groups together
        // still only list, and the list is not narrowed to the groups chosen.
        if (settings.listGroups) {
            for (const std::string& told : interchange::listGroups(book.readRecords(), source))
                command.tell(told);
            return 0;
        }
        // The braces fill the import's settings by position: file name, dry run, today's date,
        // groups. The function at the end prints each message as the import hands it over.
        const interchange::ImportResult result =
            interchange::importNames(book, source,
                                     {fileName, settings.dryRun, platform::SystemClock().today(),
                                      interchange::GroupChoice(settings.groups)},
                                     [&](const std::string& told) { command.tell(told); });
        // A refusal concerns the whole import and must be tested first: passedOver below is about
        // single cards or rows, where the others may well have been added.
        if (!result.refused.empty()) return nothingAdded(result.refused);
        return result.passedOver ? 1 : 0;
    } catch (const std::exception& failure) {
        // Makes no claim that nothing was added, because an exception from importNames() also ends
        // here.
        return command.fail(failure.what());
    }
}
