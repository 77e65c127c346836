// kardello-export: writes the names of the book in the current directory as vCards or CSV.
#include "interchange/code_page_text.hpp"
#include "interchange/export_book.hpp"
#include "print/print_selection.hpp"
#include "shell/command_line.hpp"
#include "store/book.hpp"
#include "store/book_lock.hpp"
#include "store/commit.hpp"
#include "vdir/sync_book.hpp"

#include <exception>
#include <filesystem>
#include <getopt.h>
#include <iostream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "Usage: kardello-export [--format=vcard|csv] [--vcard=VERSION] "
                               "[--select=ANSWER] [--with-owner] [-o FILE]\n";
constexpr const char* kHelp =
    "Writes the names of the book in the current directory, in alphabetical order, to standard\n"
    "output or to FILE.\n"
    "\n"
    "      --format=vcard  one vCard per name, with its UID (the default)\n"
    "      --format=csv    a CSV table whose header row names the 18 fields\n"
    "      --vcard=4.0     vCard 4.0 (the default); 3.0 or 2.1 for older phones\n"
    "      --select=ANSWER the names a print run would print for this answer of the print\n"
    "                      selection menu: * (all), A-Jun, B-Dec, H-613, W-613, T-Perth, or\n"
    "                      the first words of the note\n"
    "      --with-owner    the owner's own entry too, before the names\n"
    "  -o, --output=FILE   write FILE instead (replaced whole, never half written)\n"
    "      --help          show this help and end\n"
    "      --version       show the version and end\n"
    "\n"
    "The book may be open in kardello meanwhile. A name's UID is the one kardello-sync gives\n"
    "its card; the first export gives the book the identity it is made of, in Sync.kdl.\n"
    "See kardello-export(1).\n";

constexpr shell::Command kCommand{"kardello-export", kUsage, kHelp};

// Reads the book's files. Another program holding the book saves only whole files: read them as
// its last save left them, without the lock.
void load(store::Book& book, std::optional<store::BookLock>& lock) {
    try {
        lock.emplace(book.dir);
    } catch (const store::BookInUse&) {
        book.loadWithoutRecovery();
        return;
    }
    book.load();
}

bool isBookFile(const fs::path& file, const fs::path& dir) {
    std::error_code error;
    for (std::string_view name : {store::kRecordFile, store::kSortIndexFile, store::kUserDataFile})
        if (fs::equivalent(file, dir / name, error)) return true;
    return false;
}

store::WorkingRecord trimmed(const store::AddressRecord& record) {
    store::WorkingRecord working;
    for (int i = 0; i < store::kFieldCount; ++i)
        working[i] = store::trimTrailingBlanks(record.field(i));
    return working;
}

} // namespace

int main(int argc, char** argv) {
    interchange::ExportOptions options;
    std::optional<std::string> answer; // of the print selection menu, in code page 437
    std::optional<fs::path> output;
    bool versionGiven = false;
    const option longOptions[] = {
        {"format", required_argument, nullptr, 'f'}, {"vcard", required_argument, nullptr, 'c'},
        {"select", required_argument, nullptr, 's'}, {"with-owner", no_argument, nullptr, 'w'},
        {"output", required_argument, nullptr, 'o'}, {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'v'},      {nullptr, 0, nullptr, 0}};
    for (int c; (c = getopt_long(argc, argv, "o:", longOptions, nullptr)) != -1;) {
        const std::string value = optarg ? optarg : "";
        switch (c) {
        case 'f':
            if (value == "vcard") {
                options.format = interchange::Format::vcard;
            } else if (value == "csv") {
                options.format = interchange::Format::csv;
            } else {
                return kCommand.usageError("the format is vcard or csv, not '" + value + "'");
            }
            break;
        case 'c':
            versionGiven = true;
            if (value == "4.0") {
                options.version = interchange::VcardVersion::v4_0;
            } else if (value == "3.0") {
                options.version = interchange::VcardVersion::v3_0;
            } else if (value == "2.1") {
                options.version = interchange::VcardVersion::v2_1;
            } else {
                return kCommand.usageError("the vCard version is 4.0, 3.0 or 2.1, not '" + value +
                                           "'");
            }
            break;
        case 's':
            // Typed as the menu takes it: Enter alone, the current name, means nothing here.
            answer = interchange::codePageFromUtf8(value).bytes;
            if (answer->empty() || answer->size() > 10)
                return kCommand.usageError(
                    "the answer to select is what the print selection menu takes, 1 to 10 "
                    "characters (*, A-Jun, B-Dec, H-613, W-613, T-Perth or the first words of the "
                    "note), not '" +
                    value + "'");
            break;
        case 'w':
            options.withOwner = true;
            break;
        case 'o':
            output = value;
            break;
        case 'h':
            return kCommand.showHelp();
        case 'v':
            return kCommand.showVersion();
        default:
            return kCommand.usageError("");
        }
    }
    if (optind < argc)
        return kCommand.usageError("unexpected argument '" + std::string(argv[optind]) + "'");
    if (options.format == interchange::Format::csv && versionGiven)
        return kCommand.usageError("--vcard names the version of vCards, not of a CSV table");

    try {
        const fs::path dir = fs::current_path();
        if (const std::string problem =
                shell::Command::bookProblem(dir, "; start it in the directory of your book");
            !problem.empty())
            return kCommand.fail(problem);
        if (output && isBookFile(*output, dir)) {
            return kCommand.fail(output->string() +
                                 " is a file of the book; write the export to another file");
        }
        store::Book book(dir);
        std::optional<store::BookLock> lock;
        load(book, lock);
        print::PrintSelection selection;
        if (answer) {
            selection.take(*answer, 0, book.user.sortedCount);
            options.chosen = [&](int position, const store::AddressRecord& record) {
                return position >= selection.firstPosition && position <= selection.lastPosition &&
                       selection.matches(trimmed(record));
            };
        }
        vdir::SyncState state;
        if (options.format == interchange::Format::vcard) {
            state = vdir::keepIdentity(dir);
            options.uid = [&](int n) { return vdir::nameUid(state, n); };
        }
        const interchange::ExportedBook exported = interchange::exportBook(book, options);
        lock.reset();
        if (!output) {
            std::cout << exported.text << std::flush;
            if (!std::cout) throw std::runtime_error("cannot write to standard output");
            return 0;
        }
        store::replaceFile(fs::absolute(*output), exported.text);
        kCommand.tell(std::to_string(exported.names) + (exported.names == 1 ? " name" : " names") +
                      " written to " + output->string());
    } catch (const std::exception& failure) {
        return kCommand.fail(failure.what());
    }
    return 0;
}
