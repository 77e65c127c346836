#include "interchange/export_book.hpp"

#include "interchange/csv.hpp"
#include "interchange/vcard.hpp"
#include "store/commit.hpp"

#include <algorithm>

namespace interchange {

std::vector<store::AddressRecord> readRecords(const store::Book& book) {
    const std::string bytes = store::readWholeFile(book.dir / store::kRecordFile);
    std::vector<store::AddressRecord> records(
        std::clamp<int>(book.user.recordCount, 0, store::kMaxRecords));
    for (std::size_t n = 0; n < records.size(); ++n) {
        const std::size_t offset = n * store::kRecordLength;
        if (offset < bytes.size())
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                        std::min<std::size_t>(store::kRecordLength, bytes.size() - offset),
                        records[n].bytes.begin());
    }
    return records;
}

ExportedBook exportBook(const store::Book& book, const ExportOptions& options) {
    const std::vector<store::AddressRecord> records = readRecords(book);
    const int count = static_cast<int>(records.size());
    ExportedBook out;
    if (options.format == Format::csv) out.text = csvHeader();
    for (int p = options.withOwner ? 2 : 3; p <= count; ++p) {
        // Record 1 heads the book; it is no name.
        const int r = book.index.position[p];
        if (r < 2 || r > count) continue;
        const store::AddressRecord& record = records[r - 1];
        if (p > 2 && options.chosen && !options.chosen(p, record)) continue;
        out.text += options.format == Format::csv
                        ? formatCsvRow(record)
                        : formatVcard(record, options.version, options.uid ? options.uid(r) : "");
        ++out.names;
    }
    return out;
}

} // namespace interchange
