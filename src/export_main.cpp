// kardello-export: writes the names of the book in the current directory as vCards or CSV.
#include "interchange/export_book.hpp"
#include "shell/command_line.hpp"
#include "store/book.hpp"
#include "store/book_lock.hpp"
#include "store/commit.hpp"

#include <exception>
#include <filesystem>
#include <getopt.h>
#include <iostream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "Usage: kardello-export [--format=vcard|csv] [--with-owner] [-o FILE]\n";
constexpr const char* kHelp =
    "Writes the names of the book in the current directory, in alphabetical order, to standard\n"
    "output or to FILE.\n"
    "\n"
    "      --format=vcard  one vCard 4.0 per name (the default)\n"
    "      --format=csv    a CSV table whose header row names the 18 fields\n"
    "      --with-owner    the owner's own entry too, before the names\n"
    "  -o, --output=FILE   write FILE instead (replaced whole, never half written)\n"
    "      --help          show this help and end\n"
    "      --version       show the version and end\n"
    "\n"
    "The book may be open in kardello meanwhile. See kardello-export(1).\n";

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

} // namespace

int main(int argc, char** argv) {
    interchange::Format format = interchange::Format::vcard;
    bool withOwner = false;
    std::optional<fs::path> output;
    const option options[] = {
        {"format", required_argument, nullptr, 'f'}, {"with-owner", no_argument, nullptr, 'w'},
        {"output", required_argument, nullptr, 'o'}, {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'v'},      {nullptr, 0, nullptr, 0}};
    for (int c; (c = getopt_long(argc, argv, "o:", options, nullptr)) != -1;) {
        switch (c) {
        case 'f':
            if (std::string(optarg) == "vcard") {
                format = interchange::Format::vcard;
            } else if (std::string(optarg) == "csv") {
                format = interchange::Format::csv;
            } else {
                return kCommand.usageError("the format is vcard or csv, not '" +
                                           std::string(optarg) + "'");
            }
            break;
        case 'w':
            withOwner = true;
            break;
        case 'o':
            output = optarg;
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
        const interchange::ExportedBook exported = interchange::exportBook(book, format, withOwner);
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
