/*
 * Builds the export text in memory from a loaded book. An optional menu answer becomes a filter
 * shared by both routes: calendars go through dates::formatCalendar and return early, the other
 * formats through interchange::exportBook. The book's identity is fetched before a calendar or a
 * vCard export is built, as their identifiers come from it.
 */
#include "commands/export_run.hpp"

#include "dates/calendar.hpp"
#include "interchange/counted.hpp"
#include "interchange/export_book.hpp"
#include "print/print_selection.hpp"
#include "vdir/sync_book.hpp"

#include <ctime>

namespace commands {

namespace {

// Now, as a calendar's DTSTAMP gives it: "20261224T213000Z".
std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[20];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

} // namespace

Exported exportNames(const store::Book& book, const ExportRun& run) {
    interchange::ExportOptions options{
        .format = run.format, .version = run.version, .withOwner = run.withOwner};
    // options.chosen refers to this object, so it has to stay in scope until the export is done.
    // Without an answer the filter stays unset.
    print::PrintSelection selection;
    if (run.answer) {
        selection.take(*run.answer, 0, book.user().sortedCount);
        options.chosen = [&](int position, const store::AddressRecord& record) {
            return position >= selection.firstPosition && position <= selection.lastPosition &&
                   selection.matches(store::trimmedFields(record));
        };
    }
    // Declared outside the branches because options.uid keeps a reference to it for exportBook
    // below. For a format other than ics or vcard it keeps its defaults and no identity is asked
    // for.
    vdir::SyncState state;
    if (run.format == interchange::Format::ics) {
        // Events of the same identity as the cards: a later export replaces them.
        state = vdir::keepIdentity(book.dir());
        const std::string stamp = utcStamp();
        const dates::Calendar made = dates::formatCalendar(
            book.readRecords(), book.index(), {run.withOwner, options.chosen},
            {.bookId = state.book, .stamp = stamp, .alarmDays = run.alarmDays});
        Exported out{made.text,
                     interchange::counted(static_cast<std::size_t>(made.events), "event", "events"),
                     {}};
        for (const dates::NoDate& field : made.noDates)
            out.left.push_back(dates::noDateLine(field));
        return out;
    }
    if (run.format == interchange::Format::vcard) {
        state = vdir::keepIdentity(book.dir());
        options.uid = [&](int n) { return vdir::nameUid(state, n); };
    }
    const interchange::ExportedBook exported = interchange::exportBook(book, options);
    return {exported.text,
            interchange::counted(static_cast<std::size_t>(exported.names), "name", "names"),
            {}};
}

} // namespace commands
