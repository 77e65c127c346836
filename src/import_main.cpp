// kardello-import: adds the names of a vCard or CSV file to the book in the current directory.
#include "interchange/csv.hpp"
#include "interchange/export_book.hpp"
#include "interchange/import_plan.hpp"
#include "interchange/malformed_input.hpp"
#include "interchange/vcard.hpp"
#include "platform/system_clock.hpp"
#include "shell/command_line.hpp"
#include "store/book.hpp"
#include "store/book_lock.hpp"
#include "store/regular_file.hpp"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <getopt.h>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "Usage: kardello-import [--dry-run] [--strict] FILE\n";
constexpr const char* kHelp =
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
    "      --dry-run  show what would be added, and change nothing\n"
    "      --strict   add nothing when a card, a row or a line cannot be read\n"
    "      --help     show this help and end\n"
    "      --version  show the version and end\n"
    "\n"
    "A card or row that cannot be read is told with its line and passed over, and the others\n"
    "are added; the status is then 1. A file that is no vCard or CSV table at all, or more\n"
    "names than the book has room for (500 in all), adds nothing. The book must not be open in\n"
    "kardello. See kardello-import(1).\n";

constexpr shell::Command kCommand{"kardello-import", kUsage, kHelp};

// Far more than 500 cards with their photos: a larger file is no address book's.
constexpr std::uintmax_t kMaxImportBytes = 256u << 20;

std::string readInput(const std::string& name) {
    if (name != "-") return store::readRegularFile(name, kMaxImportBytes);
    std::string bytes;
    char chunk[65536];
    while (std::cin.read(chunk, sizeof chunk) || std::cin.gcount() > 0) {
        bytes.append(chunk, static_cast<std::size_t>(std::cin.gcount()));
        if (bytes.size() > kMaxImportBytes)
            throw std::runtime_error("standard input holds more than 256 MB, more than an "
                                     "import holds");
    }
    if (std::cin.bad()) throw std::runtime_error("cannot read standard input");
    return bytes;
}

// By its name, else by its first line: a vCard file begins with BEGIN:VCARD.
bool isVcardFile(const std::string& name, std::string_view bytes) {
    std::string extension = fs::path(name).extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".vcf" || extension == ".vcard") return true;
    if (extension == ".csv") return false;
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    bytes.remove_prefix(std::min(bytes.size(), bytes.find_first_not_of(" \t\r\n")));
    std::string head(bytes.substr(0, 11));
    for (char& c : head)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return head == "BEGIN:VCARD";
}

std::string count(std::size_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

std::string summary(const interchange::ImportPlan& plan, bool vcard) {
    std::string details;
    const auto add = [&](const std::string& part) {
        details += (details.empty() ? "" : "; ") + part;
    };
    if (plan.alreadyThere > 0) add(count(plan.alreadyThere, "name", "names") + " already there");
    if (plan.empty > 0) add(count(plan.empty, "empty card or row", "empty cards or rows"));
    if (plan.unreadable > 0)
        add(count(plan.unreadable, vcard ? "card" : "row", vcard ? "cards" : "rows") +
            " that cannot be read passed over");
    if (plan.cutValues > 0) add(count(plan.cutValues, "value", "values") + " cut");
    if (plan.replacedCharacters > 0)
        add(count(plan.replacedCharacters, "character", "characters") +
            " the code page lacks written with near ones");
    return details.empty() ? "" : " (" + details + ")";
}

} // namespace

int main(int argc, char** argv) {
    bool dryRun = false, strict = false;
    const option options[] = {{"dry-run", no_argument, nullptr, 'n'},
                              {"strict", no_argument, nullptr, 's'},
                              {"help", no_argument, nullptr, 'h'},
                              {"version", no_argument, nullptr, 'v'},
                              {nullptr, 0, nullptr, 0}};
    for (int c; (c = getopt_long(argc, argv, "", options, nullptr)) != -1;) {
        switch (c) {
        case 'n':
            dryRun = true;
            break;
        case 's':
            strict = true;
            break;
        case 'h':
            return kCommand.showHelp();
        case 'v':
            return kCommand.showVersion();
        default:
            return kCommand.usageError("");
        }
    }
    if (optind == argc)
        return kCommand.usageError("which file? Name the .vcf or .csv file to import");
    if (argc - optind > 1)
        return kCommand.usageError("one file at a time, not '" + std::string(argv[optind + 1]) +
                                   "' too");
    const std::string fileName = argv[optind];

    try {
        const fs::path dir = fs::current_path();
        const std::string bytes = readInput(fileName);
        const bool vcard = isVcardFile(fileName, bytes);
        interchange::SourceFile file;
        try {
            file = vcard ? interchange::readVcardFile(bytes) : interchange::readCsvFile(bytes);
            std::vector<interchange::Problem> problems = file.skipped;
            problems.insert(problems.end(), file.passedLines.begin(), file.passedLines.end());
            if (strict && !problems.empty())
                throw interchange::MalformedInput(*std::min_element(
                    problems.begin(), problems.end(),
                    [](const auto& a, const auto& b) { return a.line < b.line; }));
        } catch (const interchange::MalformedInput& malformed) {
            return kCommand.fail(fileName + ", " + malformed.what() +
                                 "\nkardello-import: nothing was added");
        }

        if (const std::string problem = shell::Command::bookProblem(
                dir, "; make one with kardello-init, or start in the directory of your book");
            !problem.empty())
            return kCommand.fail(problem);
        store::Book book(dir);
        std::optional<store::BookLock> lock;
        if (dryRun) {
            // Changes nothing, so it neither waits for the book nor completes a save.
            book.loadWithoutRecovery();
        } else {
            try {
                lock.emplace(dir);
            } catch (const store::BookInUse& inUse) {
                return kCommand.fail(std::string(inUse.what()) +
                                     "\nkardello-import: nothing was added");
            }
            book.load();
        }

        const interchange::ImportPlan plan =
            interchange::planImport(interchange::readRecords(book), file);
        if (!plan.fits()) {
            return kCommand.fail(fileName + " holds " +
                                 count(plan.additions.size(), "new name", "new names") +
                                 "; the book has room for " + std::to_string(plan.room) + " (" +
                                 std::to_string(store::kMaxRecords) +
                                 " names in all)\nkardello-import: nothing was added");
        }
        for (const std::string& note : plan.notes)
            kCommand.tell(note);
        if (dryRun) {
            for (const std::string& name : plan.added)
                kCommand.tell("would add " + name);
            kCommand.tell("Dry run: " + count(plan.additions.size(), "name", "names") +
                          " would be added" + summary(plan, vcard) + "; the book was not changed.");
            return plan.unreadable > 0 ? 1 : 0;
        }
        interchange::addNames(book, plan, platform::SystemClock().today());
        kCommand.tell(count(plan.additions.size(), "name", "names") + " added to the book in " +
                      dir.string() + summary(plan, vcard) + ".");
        return plan.unreadable > 0 ? 1 : 0;
    } catch (const std::exception& failure) {
        return kCommand.fail(failure.what());
    }
}
