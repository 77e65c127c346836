// kardello-dates: the coming birthdays and anniversaries of the book in DIR or the current one.
#include "commands/command_line.hpp"
#include "commands/open_book.hpp"
#include "dates/coming_dates.hpp"
#include "platform/system_clock.hpp"

#include <exception>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* kAbout =
    "Lists the birthdays and anniversaries of the next days in the book kept in DIRECTORY, or in\n"
    "the current directory: one line each, in date order, today's first, with the name as the\n"
    "book files it, the telephone, and the age or the years where the field gives a year.\n";
constexpr const char* kNotes =
    "February 29 falls on February 28 in other years. The book may be open in kardello\n"
    "meanwhile. See kardello-dates(1).\n";
// 3660 days, the most that --days accepts; the message for a refused value quotes it.
constexpr int kMostDays = 366 * 10;

// What the command line asks of the list.
struct Settings {
    int days = 14;
    // Empty until --from gives a day; main then falls back on the clock's.
    std::optional<std::chrono::year_month_day> from;
    bool check = false;
    bool withOwner = false;
};

// The command: its usage, help and options, each option taking its value into `settings`.
commands::Command describe(Settings& settings) {
    // The option handlers keep references to `settings`, so it must outlive the command returned.
    // Those written out here return an empty string when they accept a value, else the message
    // that refuses it.
    return {
        .name = "kardello-dates",
        .synopsis = "Usage: kardello-dates [--days N] [--from YYYY-MM-DD] [--check] [--with-owner] "
                    "[DIRECTORY]\n",
        .about = kAbout,
        .options = {{.name = "days",
                     .argument = "N",
                     .help = "the days to look ahead, today included (default 14)",
                     .take =
                         [&settings](const std::string& value) {
                             const auto n = dates::wholeNumber(value);
                             // The number is tested for being there before it is compared. "0",
                             // "3661" and "14x" all end here, with the days left as they were.
                             if (!n || *n < 1 || *n > kMostDays)
                                 return "--days takes a number of days from 1 to " +
                                        std::to_string(kMostDays) + ", not '" + value + "'";
                             settings.days = *n;
                             return std::string();
                         }},
                    {.name = "from",
                     .argument = "YYYY-MM-DD",
                     .help = "from this day instead of today, as if it were today",
                     .take =
                         [&settings](const std::string& value) {
                             // A refused text leaves the setting empty, which is what the next
                             // line tests.
                             settings.from = dates::isoDay(value);
                             return settings.from ? std::string()
                                                  : "--from takes a day as YYYY-MM-DD, from "
                                                    "1583-01-01 to 9999-12-31, not '" +
                                                        value + "'";
                         }},
                    {.name = "check",
                     .help = "list the fields that read as no date, instead",
                     .take = commands::setFlag(settings.check)},
                    {.name = "with-owner",
                     .help = "the owner's own entry too",
                     .take = commands::setFlag(settings.withOwner)}},
        .notes = kNotes,
        .column = 27,
        .operand = true,
        .tooMany = "one book at a time, not '{}' too",
        .completeOperand = commands::Completion::directories,
    };
}

} // namespace

int main(int argc, char** argv) {
    Settings settings;
    const commands::Command command = describe(settings);
    const commands::CommandLine line = command.parse(argc, argv);
    // A value here means that the command line has settled the run: it becomes the exit status
    // before any book is touched.
    if (line.end) return *line.end;
    try {
        // Inside the try because current_path and absolute throw when the system refuses them.
        const fs::path dir =
            fs::absolute(line.operands.empty() ? fs::current_path() : fs::path(line.operands[0]));
        // Asked before the book is constructed, so that a wrong directory ends with this advice.
        if (const std::string problem =
                commands::bookProblem(dir, "; name the directory of your book");
            !problem.empty())
            return command.fail(problem);
        store::Book book(dir);
        // Declared out here so that a lock taken while loading lasts until the records are read
        // below.
        std::optional<store::BookLock> lock;
        store::loadToRead(book, lock);
        // value_or is given a finished argument, so the clock is read even when --from names a
        // day.
        const auto from = settings.from.value_or(dates::clockDay(platform::SystemClock().today()));
        // What comes back holds copies of names and texts and no pointers into the records, so it
        // can be used after they are gone.
        const dates::BookDates found =
            dates::comingDates(book.readRecords(), book.index(), from, settings.days,
                               {.withOwner = settings.withOwner});
        // The book is no longer needed, and printing may take long when the output goes to a
        // pager, so the lock is let go first.
        lock.reset();
        if (settings.check) {
            // These fields come from all the entries taken: --days and --from make no difference
            // to --check.
            for (const dates::NoDate& field : found.noDates)
                command.tell(dates::noDateLine(field));
            // The status tells a script whether something was found: 1 for at least one unreadable
            // field, 0 for none.
            return found.noDates.empty() ? 0 : 1;
        }
        // The same first day as above, or "today" and "tomorrow" would stand beside the wrong
        // dates. An empty list prints nothing and still ends with 0.
        for (const std::string& text : dates::dateLines(found.coming, from))
            command.tell(text);
    } catch (const std::exception& failure) {
        return command.fail(failure.what());
    }
    return 0;
}
