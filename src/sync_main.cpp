// kardello-sync: makes the book in the current directory and a folder of vCard files agree.
#include "commands/command_line.hpp"
#include "commands/open_book.hpp"
#include "platform/system_clock.hpp"
#include "vdir/sync_book.hpp"

#include <exception>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* kAbout =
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
    "With --group, new cards are added only from the groups named (CATEGORIES, group cards of\n"
    "iCloud and vCard 4.0), compared without case and marks; the choice is kept for later runs.\n"
    "Names already in step stay in step whatever their groups. Group cards are never names.\n";
constexpr const char* kNotes =
    "What the last run left is kept in Sync.kdl beside the book. The book must not be open in\n"
    "kardello. See kardello-sync(1).\n";

// What the command line asks of the sync.
struct Settings {
    // The group list in here has three states: unset with neither group option, empty for
    // --all-groups, and the names given with --group.
    vdir::SyncOptions options;
    // main folds these into the options: dryRun and listGroups turn writing off, and allGroups
    // becomes the empty list.
    bool dryRun = false, allGroups = false, listGroups = false;
};

// The command: its usage, help and options, each option taking its value into `settings`.
commands::Command describe(Settings& settings) {
    // The actions write into the caller's settings through references, so that object must outlive
    // the command, and it holds its final values only once parse has run.
    return {
        .name = "kardello-sync",
        .synopsis = "Usage: kardello-sync [--dry-run] [--new-folder] [--group NAME]... DIR\n"
                    "       kardello-sync [--dry-run] [--new-folder] --all-groups DIR\n"
                    "       kardello-sync [--new-folder] --list-groups DIR\n",
        .about = kAbout,
        .options = {{.name = "dry-run",
                     .help = "show what would change, and change nothing",
                     .take = commands::setFlag(settings.dryRun)},
                    {.name = "new-folder",
                     .help = "keep the book in step with DIR from now on, in place of the folder\n"
                             "it was kept in step with so far",
                     .take = commands::setFlag(settings.options.newFolder)},
                    {.name = "group",
                     .argument = "NAME",
                     .help = "add new cards only from the group NAME, from now on; give it again\n"
                             "for more groups",
                     .take =
                         [&settings](const std::string& name) {
                             // The text returned is the complaint; an empty one accepts the value.
                             if (name.empty()) return std::string("which group? Name it");
                             auto& groups = settings.options.groups;
                             // The first --group makes the list and later ones add to it: --group
                             // Family --group Work gives two names in that order.
                             if (!groups) groups.emplace();
                             groups->push_back(name);
                             return std::string();
                         }},
                    {.name = "all-groups",
                     .help = "add new cards of every group again, from now on",
                     .take = commands::setFlag(settings.allGroups)},
                    {.name = "list-groups",
                     .help = "show the groups of DIR's cards, how many cards each holds and how\n"
                             "many of them are not in the book, and the room in the book;\n"
                             "change nothing",
                     .take = commands::setFlag(settings.listGroups)}},
        .notes = kNotes,
        .column = 21,
        .operand = true,
        .missing = "which folder? Name the folder of the vCard files",
        .tooMany = "one folder at a time, not '{}' too",
        .completeOperand = commands::Completion::directories,
    };
}

} // namespace

int main(int argc, char** argv) {
    Settings settings;
    const commands::Command command = describe(settings);
    const commands::CommandLine line = command.parse(argc, argv);
    if (line.end) return *line.end;
    const std::string& folderName = line.operands[0];
    if (settings.allGroups) {
        // Tested before emplace, which would replace the names from --group with an empty list and
        // leave the conflict unseen.
        if (settings.options.groups) return command.usageError("--group or --all-groups, not both");
        settings.options.groups.emplace();
    }
    // Either flag alone turns writing off; the same value decides how the book is loaded and what
    // syncBook is asked to do.
    settings.options.write = !settings.dryRun && !settings.listGroups;
    // For refusals that come before anything is written. Other failures go to the outer catch,
    // which makes no such promise: applySync writes the folder's cards before it commits the book,
    // so an error between the two leaves cards changed.
    const auto nothingChanged = [&](const std::string& why) {
        return command.fail(why + "\nkardello-sync: nothing was changed");
    };

    try {
        const fs::path dir = fs::current_path();
        if (const std::string problem = commands::bookProblem(
                dir, "; make one with kardello-init, or start in the directory of your book");
            !problem.empty())
            return command.fail(problem);
        // With an error code, a missing or unreachable path makes is_directory false instead of
        // throwing, so the advice below is given for it too.
        std::error_code error;
        if (!fs::is_directory(folderName, error)) {
            return command.fail(folderName +
                                " is no folder; make it (mkdir -p) and name it as the path of "
                                "the filesystem storage in vdirsyncer's configuration");
        }
        // Resolves links and relative parts, so ../cards seen from /srv/book and /srv/cards give
        // one path. It throws for a path that does not exist, hence its place after the check
        // above.
        const fs::path folder = fs::canonical(folderName);
        store::Book book(dir);
        // Declared outside the inner try so that a lock taken while loading is held until the sync
        // and its report are done, and after the book so that it is released first.
        std::optional<store::BookLock> lock;
        try {
            commands::loadToChange(book, lock, !settings.options.write);
        } catch (const store::BookInUse& inUse) {
            return nothingChanged(inUse.what());
        }
        vdir::SyncPlan plan;
        try {
            // A dry run and a listing come through this same call with write off; what they tell
            // is read from the plan it returns.
            plan = vdir::syncBook(book, folder, settings.options, platform::SystemClock().today());
        } catch (const vdir::OtherFolder& other) {
            return nothingChanged(std::string(other.what()) +
                                  "; name that folder, or give --new-folder to keep the book in "
                                  "step with this one from now on");
        }
        // Comes ahead of the sync report: --list-groups together with --dry-run lists the groups
        // and ends with 0.
        if (settings.listGroups) {
            for (const std::string& told : plan.groups.lines("card", "cards", plan.room))
                command.tell(told);
            return 0;
        }
        const vdir::SyncReport report = vdir::syncReport(plan, dir, folder, settings.dryRun);
        for (const std::string& told : report.lines)
            command.tell(told);
        // A sync that ran to its end still gives 1 when the report marks something as left out.
        return report.leftOut ? 1 : 0;
    } catch (const std::exception& failure) {
        // Also takes the filesystem errors thrown by current_path and canonical.
        return command.fail(failure.what());
    }
}
