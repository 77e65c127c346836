// kardello-export: writes the names of the book in the current directory as vCards or CSV.
#include "dates/calendar.hpp"
#include "interchange/code_page_text.hpp"
#include "interchange/export_book.hpp"
#include "print/print_selection.hpp"
#include "shell/command_line.hpp"
#include "store/book.hpp"
#include "store/book_lock.hpp"
#include "store/commit.hpp"
#include "vdir/sync_book.hpp"

#include <ctime>
#include <exception>
#include <filesystem>
#include <getopt.h>
#include <iostream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "Usage: kardello-export [--format=vcard|csv|ics] [--vcard=VERSION] "
                               "[--select=ANSWER] [--with-owner] [-o FILE]\n";
constexpr const char* kHelp =
    "Writes the names of the book in the current directory, in alphabetical order, to standard\n"
    "output or to FILE.\n"
    "\n"
    "      --format=vcard  one vCard per name, with its UID (the default)\n"
    "      --format=csv    a CSV table whose header row names the 18 fields\n"
    "      --format=ics    the birthdays and anniversaries, as yearly events of a calendar\n"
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

bool everyName(int, const store::AddressRecord&) {
    return true;
}

// Now, as a calendar's DTSTAMP gives it: "20261224T213000Z".
std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[20];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// To standard output, or to the file, then the count of what it holds.
int write(const std::string& text, const std::optional<fs::path>& output, int count,
          const char* one, const char* many) {
    if (!output) {
        std::cout << text << std::flush;
        if (!std::cout) throw std::runtime_error("cannot write to standard output");
        return 0;
    }
    store::replaceFile(fs::absolute(*output), text);
    kCommand.tell(std::to_string(count) + " " + (count == 1 ? one : many) + " written to " +
                  output->string());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    interchange::ExportOptions options;
    std::optional<std::string> answer; // of the print selection menu, in code page 437
    std::optional<fs::path> output;
    bool versionGiven = false;
    bool calendar = false; // --format=ics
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
            } else if (value == "ics") {
                calendar = true;
            } else {
                return kCommand.usageError("the format is vcard, csv or ics, not '" + value + "'");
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
    if ((options.format == interchange::Format::csv || calendar) && versionGiven)
        return kCommand.usageError("--vcard names the version of vCards, not of a CSV table or "
                                   "a calendar");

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
        store::loadToRead(book, lock);
        print::PrintSelection selection;
        if (answer) {
            selection.take(*answer, 0, book.user.sortedCount);
            options.chosen = [&](int position, const store::AddressRecord& record) {
                return position >= selection.firstPosition && position <= selection.lastPosition &&
                       selection.matches(trimmed(record));
            };
        }
        vdir::SyncState state;
        if (calendar) {
            // Events of the same identity as the cards: a later export replaces them.
            state = vdir::keepIdentity(dir);
            const dates::Calendar made =
                dates::formatCalendar(interchange::readRecords(book), book.index, state.book,
                                      utcStamp(), options.chosen ? options.chosen : everyName);
            lock.reset();
            return write(made.text, output, made.events, "event", "events");
        }
        if (options.format == interchange::Format::vcard) {
            state = vdir::keepIdentity(dir);
            options.uid = [&](int n) { return vdir::nameUid(state, n); };
        }
        const interchange::ExportedBook exported = interchange::exportBook(book, options);
        lock.reset();
        return write(exported.text, output, exported.names, "name", "names");
    } catch (const std::exception& failure) {
        return kCommand.fail(failure.what());
    }
    return 0;
}
