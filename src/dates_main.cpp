// kardello-dates: the coming birthdays and anniversaries of the book in DIR or the current one.
#include "dates/coming_dates.hpp"
#include "interchange/export_book.hpp"
#include "platform/system_clock.hpp"
#include "shell/command_line.hpp"
#include "store/book.hpp"
#include "store/book_lock.hpp"

#include <charconv>
#include <chrono>
#include <exception>
#include <filesystem>
#include <getopt.h>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

constexpr const char* kUsage = "Usage: kardello-dates [--days N] [--from YYYY-MM-DD] [--check] "
                               "[DIRECTORY]\n";
constexpr const char* kHelp =
    "Lists the birthdays and anniversaries of the next days in the book kept in DIRECTORY, or in\n"
    "the current directory: one line each, in date order, today's first, with the name as the\n"
    "book files it, the telephone, and the age or the years where the field gives a year.\n"
    "\n"
    "      --days=N             the days to look ahead, today included (default 14)\n"
    "      --from=YYYY-MM-DD    from this day instead of today\n"
    "      --check              list the fields that read as no date, instead\n"
    "      --help               show this help and end\n"
    "      --version            show the version and end\n"
    "\n"
    "February 29 falls on February 28 in other years. The book may be open in kardello\n"
    "meanwhile. See kardello-dates(1).\n";

constexpr shell::Command kCommand{"kardello-dates", kUsage, kHelp};
constexpr int kMostDays = 366 * 10;

std::optional<int> number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<year_month_day> isoDay(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto y = number(text.substr(0, 4)), m = number(text.substr(5, 2)),
               d = number(text.substr(8, 2));
    if (!y || !m || !d) return std::nullopt;
    const year_month_day date{year{*y}, month{static_cast<unsigned>(*m)},
                              day{static_cast<unsigned>(*d)}};
    return date.ok() ? std::optional(date) : std::nullopt;
}

// Today as the program's clock tells it ("MM-DD-YYYY"), in the user's time zone.
year_month_day today() {
    const std::string mdy = platform::SystemClock().today();
    return *isoDay(mdy.substr(6, 4) + "-" + mdy.substr(0, 2) + "-" + mdy.substr(3, 2));
}

const char* kindName(dates::Kind kind) {
    return kind == dates::Kind::birthday ? "birthday" : "anniversary";
}

} // namespace

int main(int argc, char** argv) {
    int days = 14;
    std::optional<year_month_day> from;
    bool check = false;
    const option options[] = {
        {"days", required_argument, nullptr, 'd'}, {"from", required_argument, nullptr, 'f'},
        {"check", no_argument, nullptr, 'c'},      {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'v'},    {nullptr, 0, nullptr, 0}};
    for (int c; (c = getopt_long(argc, argv, "", options, nullptr)) != -1;) {
        switch (c) {
        case 'd':
            if (const auto n = number(optarg); n && *n >= 1 && *n <= kMostDays) {
                days = *n;
            } else {
                return kCommand.usageError("--days takes a number of days from 1 to " +
                                           std::to_string(kMostDays) + ", not '" +
                                           std::string(optarg) + "'");
            }
            break;
        case 'f':
            from = isoDay(optarg);
            if (!from)
                return kCommand.usageError("--from takes a day as YYYY-MM-DD, not '" +
                                           std::string(optarg) + "'");
            break;
        case 'c':
            check = true;
            break;
        case 'h':
            return kCommand.showHelp();
        case 'v':
            return kCommand.showVersion();
        default:
            return kCommand.usageError("");
        }
    }
    if (argc - optind > 1)
        return kCommand.usageError("one book at a time, not '" + std::string(argv[optind + 1]) +
                                   "' too");
    try {
        const fs::path dir =
            fs::absolute(optind < argc ? fs::path(argv[optind]) : fs::current_path());
        if (const std::string problem =
                shell::Command::bookProblem(dir, "; name the directory of your book");
            !problem.empty())
            return kCommand.fail(problem);
        store::Book book(dir);
        std::optional<store::BookLock> lock;
        store::loadToRead(book, lock);
        const year_month_day now = today();
        const dates::BookDates found = dates::comingDates(interchange::readRecords(book),
                                                          book.index, from.value_or(now), days);
        lock.reset();
        if (check) {
            for (const dates::NoDate& field : found.noDates)
                kCommand.tell(field.name + ": the " + kindName(field.kind) + " \"" + field.text +
                              "\" reads as no date (record " + std::to_string(field.record) + ")");
            return found.noDates.empty() ? 0 : 1;
        }
        for (const dates::ComingDate& date : found.coming)
            kCommand.tell(dates::dateLine(date, now));
    } catch (const std::exception& failure) {
        return kCommand.fail(failure.what());
    }
    return 0;
}
