// kardello-export: writes the names of the book in the current directory as vCards or CSV.
#include "commands/command_line.hpp"
#include "commands/export_run.hpp"
#include "commands/open_book.hpp"
#include "dates/coming_dates.hpp"
#include "interchange/counted.hpp"
#include "interchange/formats.hpp"
#include "interchange/vcard_syntax.hpp"
#include "platform/code_page/code_page_text.hpp"
#include "store/book_files.hpp"
#include "store/commit.hpp"

#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* kAbout =
    "Writes the names of the book in the current directory, in alphabetical order, to standard\n"
    "output or to FILE.\n";
constexpr const char* kNotes =
    "The book may be open in kardello meanwhile. A name's UID is the one kardello-sync gives\n"
    "its card; the first export gives the book the identity it is made of, in Sync.kdl.\n"
    "See kardello-export(1).\n";
// One line for each format; the version shown with its default.
constexpr const char* kFormatHelp =
    "      --format=vcard  one vCard per name, with its UID (the default)\n"
    "      --format=csv    a CSV table whose header row names the 18 fields\n"
    "      --format=ics    the birthdays and anniversaries, as yearly events of a calendar\n";
constexpr const char* kVersionHelp =
    "      --vcard=4.0     vCard 4.0 (the default); 3.0 or 2.1 for older phones\n";

// The limit is inclusive. The check of --alarm and its message both read it, so they stay in step
// when it changes.
constexpr int kMostAlarmDays = 365;

// What the command line asks of the export.
struct Settings {
    commands::ExportRun run;
    // Set whenever --vcard is typed, even with the default 4.0, which run.version alone could not
    // tell from an option left out. It lets main() refuse --vcard together with another format.
    bool versionGiven = false;
    // Empty means standard output; a value also switches on the book-file check and the closing
    // message in main().
    std::optional<fs::path> output;
};

// The command: its usage, help and options, each option taking its value into `settings`.
commands::Command describe(Settings& settings) {
    // The option functions keep references into `settings`, so it must outlive the returned
    // command. Each of those written out here returns an empty string to accept its value, or the
    // message that says why it is refused.
    return {
        .name = "kardello-export",
        .synopsis = "Usage: kardello-export [--format=vcard|csv|ics] [--vcard=VERSION] "
                    "[--select=ANSWER]\n"
                    "                       [--with-owner] [--alarm=DAYS] [-o FILE]\n",
        .about = kAbout,
        .options =
            {{.name = "format",
              .argument = "FORMAT",
              .take =
                  [&settings](const std::string& value) {
                      // The accepted names and the list in the message both come from interchange,
                      // so a format added there needs no change in this function, only a line in
                      // kFormatHelp and the synopsis.
                      const auto format = interchange::writtenFormat(value);
                      if (!format)
                          return "the format is " + interchange::writtenFormatNames() + ", not '" +
                                 value + "'";
                      settings.run.format = *format;
                      return std::string();
                  },
              .verbatim = kFormatHelp},
             {.name = "vcard",
              .argument = "VERSION",
              .take =
                  [&settings](const std::string& value) {
                      settings.versionGiven = true;
                      using enum interchange::VcardVersion;
                      // The value has to equal the version's text exactly: 3.0 is taken, 3 is not.
                      // A new version must be added to this list and to the message below, which
                      // spells the three out.
                      for (const interchange::VcardVersion version : {v4_0, v3_0, v2_1}) {
                          if (interchange::versionText(version) != value) continue;
                          settings.run.version = version;
                          return std::string();
                      }
                      return "the vCard version is 4.0, 3.0 or 2.1, not '" + value + "'";
                  },
              .verbatim = kVersionHelp},
             {.name = "select",
              .argument = "ANSWER",
              .help = "the names a print run would print for this answer of the print\n"
                      "selection menu: * (all), A-Jun, B-Dec, H-613, W-613, T-Perth, or\n"
                      "the first words of the note",
              .take =
                  [&settings](const std::string& value) {
                      // Typed as the menu takes it: Enter alone, the current name, means nothing
                      // here.
                      settings.run.answer = platform::codePageFromUtf8(value).bytes;
                      // The length is that of the converted code page bytes, not of the UTF-8 that
                      // was typed, so an accented letter does not count by its UTF-8 length. Ten
                      // bytes pass, eleven are refused, and so is an empty answer.
                      if (!settings.run.answer->empty() && settings.run.answer->size() <= 10)
                          return std::string();
                      return "the answer to select is what the print selection menu takes, 1 to "
                             "10 characters (*, A-Jun, B-Dec, H-613, W-613, T-Perth or the first "
                             "words of the note), not '" +
                             value + "'";
                  }},
             {.name = "with-owner",
              .help = "the owner's own entry too, before the names",
              .take = commands::setFlag(settings.run.withOwner)},
             {.name = "alarm",
              .argument = "DAYS",
              .help = "a calendar's events remind this many days before (0: on the day)",
              .take =
                  [&settings](const std::string& value) {
                      // Text that is no whole number and a number outside the range get the same
                      // message: 0 and 365 are taken, 366 and -1 are not.
                      const auto n = dates::wholeNumber(value);
                      if (!n || *n < 0 || *n > kMostAlarmDays)
                          return "--alarm takes a number of days from 0 to " +
                                 std::to_string(kMostAlarmDays) + ", not '" + value + "'";
                      settings.run.alarmDays = *n;
                      return std::string();
                  }},
             {.name = "output",
              .letter = 'o',
              .argument = "FILE",
              .help = "write FILE instead (replaced whole, never half written)",
              .take = commands::keepValue(settings.output),
              .completeValue = commands::Completion::files}},
        .notes = kNotes,
        .column = 22,
        .tooMany = "unexpected argument '{}'",
    };
}

} // namespace

// The order matters: the command line is settled first, then the book is checked, read and turned
// into text, and only then is anything written. A wrong option therefore never touches the book,
// and a book that cannot be read leaves the output file as it was.
int main(int argc, char** argv) {
    Settings settings;
    const commands::Command command = describe(settings);
    const commands::CommandLine line = command.parse(argc, argv);
    // A set `end` is the exit status of a run that parsing has already finished, so nothing below
    // may run.
    if (line.end) return *line.end;
    // Options may come in any order, so what one means for another can be judged only after the
    // whole line is parsed: in --vcard=3.0 --format=csv the format is not yet known when the
    // version is read.
    if (settings.run.format != interchange::Format::vcard && settings.versionGiven)
        return command.usageError("--vcard names the version of vCards, not of a CSV table or "
                                  "a calendar");
    if (settings.run.format != interchange::Format::ics && settings.run.alarmDays)
        return command.usageError("--alarm is for a calendar (--format=ics)");

    // File system and store failures arrive as exceptions, current_path() included, and end as one
    // message and a failure status in the catch below.
    try {
        const fs::path dir = fs::current_path();
        if (const std::string problem =
                commands::bookProblem(dir, "; start it in the directory of your book");
            !problem.empty())
            return command.fail(problem);
        // Asked before the book is opened, because replaceFile() would put the export in the place
        // of the book's own data.
        if (settings.output && store::isBookFile(*settings.output, dir))
            return command.fail(settings.output->string() +
                                " is a file of the book; write the export to another file");
        store::Book book(dir);
        // Declared out here so that a lock taken by loadToRead() lasts beyond that call, through
        // the export, until the reset below.
        std::optional<store::BookLock> lock;
        store::loadToRead(book, lock);
        // The whole text is built in memory before a byte goes out, so an exception here leaves
        // neither half a file nor half a table on standard output.
        const commands::Exported exported = commands::exportNames(book, settings.run);
        // Released before writing: a slow reader at the other end of a pipe would otherwise keep
        // the book locked. The text no longer needs the book, and resetting an empty optional does
        // nothing.
        lock.reset();
        // On standard error, so that a calendar on standard output stays whole.
        for (const std::string& left : exported.left)
            command.warn(left + ", left out");
        // The loop above names each field left out and this line sums them up. The verb is part of
        // both word forms, so that it agrees with the number.
        if (!exported.left.empty())
            command.warn(interchange::counted(exported.left.size(), "field reads", "fields read") +
                         " as no date and gave no event");
        if (!settings.output) {
            // The flush brings a write error, such as a full disk, to light before the stream is
            // tested. Without it the error could come at exit, after the status 0 was already
            // chosen.
            std::cout << exported.text << std::flush;
            if (!std::cout) throw std::runtime_error("cannot write to standard output");
            return 0;
        }
        // The message below follows only when this call returns, so a failed write, which throws,
        // is never told as written.
        store::replaceFile(fs::absolute(*settings.output), exported.text);
        command.tell(exported.told + " written to " + settings.output->string());
        return 0;
    } catch (const std::exception& failure) {
        return command.fail(failure.what());
    }
}
