/*
 * Writes a book's names as one text, walking the sorted index and turning each record it points at
 * into a CSV row or a vCard.
 */
#include "interchange/export_book.hpp"

#include "interchange/csv.hpp"
#include "interchange/vcard.hpp"

namespace interchange {

ExportedBook exportBook(const store::Book& book, const ExportOptions& options) {
    const std::vector<store::AddressRecord> records = book.readRecords();
    const int count = static_cast<int>(records.size());
    ExportedBook out;
    if (options.format == Format::csv) out.text = csvHeader();
    const int first = options.withOwner ? store::kOwnerRecord : store::kFirstNamePosition;
    for (int p = first; p <= count; ++p) {
        // Record 1 heads the book; it is no name.
        const int r = book.index().position[p];
        // The index gives record numbers counted from 1, so one out of range is passed over before
        // records[r - 1] is read.
        if (r < store::kOwnerRecord || r > count) continue;
        const store::AddressRecord& record = records[r - 1];
        // The owner's entry, sorted before kFirstNamePosition, goes out without `chosen` being
        // asked.
        if (p >= store::kFirstNamePosition && options.chosen && !options.chosen(p, record))
            continue;
        out.text += options.format == Format::csv
                        ? formatCsvRow(record)
                        : formatVcard(record, options.version, options.uid ? options.uid(r) : "");
        ++out.names;
    }
    return out;
}

} // namespace interchange
