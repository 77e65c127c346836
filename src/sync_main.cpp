// kardello-sync: makes the book in the current directory and a folder of vCard files agree.
#include "platform/system_clock.hpp"
#include "shell/command_line.hpp"
#include "store/book.hpp"
#include "store/book_lock.hpp"
#include "vdir/sync_book.hpp"

#include <exception>
#include <filesystem>
#include <getopt.h>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "Usage: kardello-sync [--dry-run] [--new-folder] DIR\n";
constexpr const char* kHelp =
    "Makes the book in the current directory and the folder DIR agree. DIR is a vdir: one\n"
    "vCard file for each card, as vdirsyncer keeps one in step with a CardDAV server (Nextcloud,\n"
    "iCloud, Fastmail, Radicale) and so with a phone.\n"
    "\n"
    "Every name of the book is a card NAME.vcf in DIR. A card changed since the last run changes\n"
    "its name in the book; the fields of a name changed in the book are written into its card,\n"
    "in its own version, and the rest of the card stays as it is. Changed on both sides, the\n"
    "book's fields win and the folder's card is kept in NAME.vcf.conflict. A new card is added\n"
    "to the book and filed in alphabetical order. A card deleted from DIR is told; its name\n"
    "stays in the book. Cards are read as kardello-import reads them.\n"
    "\n"
    "      --dry-run     show what would change, and change nothing\n"
    "      --new-folder  keep the book in step with DIR from now on, in place of the folder\n"
    "                    it was kept in step with so far\n"
    "      --help        show this help and end\n"
    "      --version     show the version and end\n"
    "\n"
    "What the last run left is kept in Sync.kdl beside the book. The book must not be open in\n"
    "kardello. See kardello-sync(1).\n";

constexpr shell::Command kCommand{"kardello-sync", kUsage, kHelp};

std::string count(int n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

std::string summary(const vdir::SyncCounts& c) {
    std::string done, also;
    const auto add = [](std::string& list, int n, std::string_view one, std::string_view many,
                        std::string_view what) {
        if (n == 0) return;
        list += (list.empty() ? "" : ", ") + count(n, one, many) + std::string(what);
    };
    add(done, c.changed, "name", "names", " changed in the book");
    add(done, c.added, "name", "names", " added to the book");
    add(done, c.written, "card", "cards", " written to the folder");
    add(done, c.found, "name", "names", " found in the folder already");
    add(also, c.conflicts, "conflict", "conflicts", " (the book's version kept)");
    add(also, c.deleted, "card", "cards", " deleted from the folder");
    add(also, c.cutValues, "value", "values", " cut");
    add(also, c.replacedCharacters, "character", "characters",
        " the code page lacks written with near ones");
    add(also, c.unreadable, "file", "files", " left as they are");
    add(also, c.waiting, "new card", "new cards", " waiting for room in the book");
    return (done.empty() ? "nothing changed" : done) + (also.empty() ? "" : "; " + also);
}

} // namespace

int main(int argc, char** argv) {
    bool dryRun = false, newFolder = false;
    const option options[] = {{"dry-run", no_argument, nullptr, 'n'},
                              {"new-folder", no_argument, nullptr, 'f'},
                              {"help", no_argument, nullptr, 'h'},
                              {"version", no_argument, nullptr, 'v'},
                              {nullptr, 0, nullptr, 0}};
    for (int c; (c = getopt_long(argc, argv, "", options, nullptr)) != -1;) {
        switch (c) {
        case 'n':
            dryRun = true;
            break;
        case 'f':
            newFolder = true;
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
        return kCommand.usageError("which folder? Name the folder of the vCard files");
    if (argc - optind > 1)
        return kCommand.usageError("one folder at a time, not '" + std::string(argv[optind + 1]) +
                                   "' too");
    const std::string folderName = argv[optind];

    try {
        const fs::path dir = fs::current_path();
        if (const std::string problem = shell::Command::bookProblem(
                dir, "; make one with kardello-init, or start in the directory of your book");
            !problem.empty())
            return kCommand.fail(problem);
        std::error_code error;
        if (!fs::is_directory(folderName, error)) {
            return kCommand.fail(folderName +
                                 " is no folder; make it (mkdir -p) and name it as the path of "
                                 "the filesystem storage in vdirsyncer's configuration");
        }
        const fs::path folder = fs::canonical(folderName);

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
                                     "\nkardello-sync: nothing was changed");
            }
            book.load();
        }

        vdir::SyncPlan plan;
        try {
            plan = vdir::syncBook(book, folder, {.write = !dryRun, .newFolder = newFolder},
                                  platform::SystemClock().today());
        } catch (const vdir::OtherFolder& other) {
            return kCommand.fail(std::string(other.what()) +
                                 "; name that folder, or give --new-folder to keep the book in "
                                 "step with this one from now on\nkardello-sync: nothing was "
                                 "changed");
        }
        for (const std::string& note : plan.notes)
            kCommand.tell(note);
        const bool leftOut = plan.counts.unreadable > 0 || plan.counts.waiting > 0;
        if (dryRun) {
            kCommand.tell("Dry run: the sync would leave " + summary(plan.counts) +
                          "; nothing was changed.");
        } else {
            kCommand.tell("The book in " + dir.string() + " and the folder " + folder.string() +
                          " agree: " + summary(plan.counts) + ".");
        }
        return leftOut ? 1 : 0;
    } catch (const std::exception& failure) {
        return kCommand.fail(failure.what());
    }
}
