#include "interchange/csv.hpp"

#include "interchange/ascii_letters.hpp"
#include "interchange/card_values.hpp"
#include "interchange/csv_contacts.hpp"
#include "interchange/field_names.hpp"
#include "interchange/malformed_input.hpp"
#include "platform/code_page/code_page_text.hpp"
#include "platform/code_page/utf8.hpp"

#include <algorithm>
#include <csv.h>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace interchange {

namespace {

// What libcsv hands back while a file is fed to it line by line, and the rows, each to `take`
// as it ends with its values as views: the plain lines' into the file, libcsv's into `values`.
struct Rows {
    std::function<void(int, const std::vector<std::string_view>&)> take;
    std::vector<std::string> values; // of the row libcsv reads
    std::vector<std::string_view> views;
    int line = 0;      // being fed
    bool open = false; // a row has begun and not ended
    int rowLine = 0;

    void endRow() {
        take(rowLine, views);
        views.clear();
        open = false;
    }
};

void onValue(void* text, std::size_t length, void* data) {
    static_cast<Rows*>(data)->values.emplace_back(static_cast<const char*>(text), length);
}

void onRowEnd(int, void* data) {
    auto& r = *static_cast<Rows*>(data);
    r.views.assign(r.values.begin(), r.values.end());
    r.endRow();
    r.values.clear();
}

// Blanks are part of a value (RFC 4180), not to be trimmed.
int noBlanks(unsigned char) {
    return 0;
}

// A line of plain values (a,"b c",, ended in LF or CR LF: no double quote inside a value, no
// CR but the last) read as libcsv reads it, without its call for each value, and no copy of a
// value; false, and nothing read, for any other line.
bool readPlainLine(std::string_view chunk, Rows& rows) {
    if (!chunk.ends_with('\n')) return false;
    std::string_view line = chunk.substr(0, chunk.size() - 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    for (std::size_t i = 0;; ++i) { // at the start of a value
        std::size_t end = 0;        // of the value, at its comma or the end of the line
        if (i < line.size() && line[i] == '"') {
            end = line.find('"', i + 1);
            if (end == std::string_view::npos || (end + 1 < line.size() && line[end + 1] != ','))
                break;
            rows.views.push_back(line.substr(i + 1, end - i - 1));
            ++end;
        } else {
            end = std::min(line.find(',', i), line.size());
            const std::string_view value = line.substr(i, end - i);
            if (value.find_first_of("\"\r") != std::string_view::npos) break;
            rows.views.push_back(value);
        }
        i = end;
        if (i == line.size()) {
            rows.endRow();
            return true;
        }
    }
    rows.views.clear();
    return false;
}

// Each row of the file, in order, to `take`: its first line and its values, which last only
// while it is taken.
void forEachRow(std::string_view file,
                std::function<void(int, const std::vector<std::string_view>&)> take) {
    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) throw std::bad_alloc();
    const std::unique_ptr<csv_parser, decltype(&csv_free)> owner(&parser, csv_free);
    csv_set_space_func(&parser, noBlanks);
    Rows rows;
    rows.take = std::move(take);
    // Until the first line that is not plain, libcsv has seen only empty lines: it begins a row.
    bool plain = true;
    while (!file.empty()) {
        const auto end = file.find('\n');
        const std::string_view chunk =
            file.substr(0, end == std::string_view::npos ? end : end + 1);
        file.remove_prefix(chunk.size());
        ++rows.line;
        if (!rows.open && chunk.find_first_not_of("\r\n") != std::string_view::npos) {
            rows.open = true;
            rows.rowLine = rows.line;
            plain = plain && readPlainLine(chunk, rows);
            if (plain) continue;
        }
        if (csv_parse(&parser, chunk.data(), chunk.size(), onValue, onRowEnd, &rows) !=
            chunk.size())
            throw MalformedInput(rows.line, csv_error(&parser) == CSV_EPARSE
                                                ? "a double quote out of place"
                                                : csv_strerror(csv_error(&parser)));
    }
    if (csv_fini(&parser, onValue, onRowEnd, &rows) != 0)
        throw MalformedInput(rows.rowLine, "a quoted value that never ends");
}

std::string fieldList() {
    std::string list;
    for (std::string_view name : kFieldNames)
        list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

// The field of each column of a table whose header names fields of the book; a column of another
// name is of no use.
std::vector<std::optional<store::Field>> readHeader(int line,
                                                    const std::vector<std::string>& header) {
    std::vector<std::optional<store::Field>> columns;
    for (std::string name : header) {
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        std::optional<store::Field> field;
        for (int i = 0; i < store::kFieldCount; ++i)
            if (sameLetters(name, kFieldNames[i])) field = static_cast<store::Field>(i);
        for (const auto& earlier : columns)
            if (field && earlier == field)
                throw MalformedInput(line, "the column \"" + name + "\" comes twice");
        columns.push_back(field);
    }
    if (std::none_of(columns.begin(), columns.end(), [](const auto& f) { return f.has_value(); }))
        throw MalformedInput(line, "no column is a field of the book (" + fieldList() +
                                       ") nor one of an export of Google Contacts, Outlook or "
                                       "Thunderbird");
    return columns;
}

} // namespace

std::string csvHeader() {
    std::string header;
    // The names go out unquoted, which holds only while none contains a comma, a quote or a line
    // break.
    for (std::string_view name : kFieldNames)
        header += (header.empty() ? "" : ",") + std::string(name);
    return header + "\r\n";
}

std::string formatCsvRow(const store::AddressRecord& record) {
    std::string row;
    for (int i = 0; i < store::kFieldCount; ++i) {
        const std::string text =
            platform::utf8FromCodePage(store::trimTrailingBlanks(record.field(i)));
        std::string quoted(text.size() * 2 + 2, '\0');
        quoted.resize(csv_write(quoted.data(), quoted.size(), text.data(), text.size()));
        if (i > 0) row += ',';
        row += quoted;
    }
    return row += "\r\n";
}

SourceFile readCsvFile(std::string_view file) {
    SourceFile read;
    if (file.starts_with("\xEF\xBB\xBF")) file.remove_prefix(3);
    std::string converted;
    if (!platform::isUtf8(file)) {
        converted = platform::utf8FromWindows1252(file);
        file = converted;
        read.notes.push_back("the file is not UTF-8: read as Windows-1252");
    }
    // Each row read as it ends: the header, then the names, each made where it stays from the
    // values as the file holds them.
    std::vector<std::string> header;
    std::optional<std::vector<ContactColumn>> contacts;
    std::vector<std::optional<store::Field>> fields;
    // Of each column, whether a row gives it a value: bytes, not the bits of a vector<bool>, for
    // each value of each row asks.
    std::vector<char> holdsValues;
    bool headerRead = false;
    // Room for the names at once, as many as there are lines, or as a book holds.
    std::size_t lines = 1; // the last may end without a line end
    for (auto at = file.find('\n');
         at != std::string_view::npos && lines <= static_cast<std::size_t>(store::kMaxRecords);
         at = file.find('\n', at + 1))
        ++lines;
    read.names.reserve(lines);
    const auto readRow = [&](int line, const std::vector<std::string_view>& values) {
        if (!headerRead) {
            headerRead = true;
            header.assign(values.begin(), values.end());
            contacts = contactColumns(header);
            if (!contacts) fields = readHeader(line, header);
            holdsValues.resize(header.size());
            return;
        }
        // A row may end before the header does, or go on with empty values (Thunderbird ends
        // every row with a comma).
        const auto isEmpty = [](std::string_view v) { return v.empty(); };
        if (values.size() > header.size() &&
            !std::all_of(values.begin() + static_cast<std::ptrdiff_t>(header.size()), values.end(),
                         isEmpty)) {
            read.skipped.push_back({line, std::to_string(values.size()) +
                                              " values where the header names " +
                                              std::to_string(header.size())});
            return;
        }
        const std::size_t columns = std::min(values.size(), header.size());
        if (std::all_of(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(columns),
                        isEmpty))
            return;
        for (std::size_t c = 0; c < columns; ++c)
            if (!values[c].empty()) holdsValues[c] = true;
        if (contacts) {
            std::vector<std::string> row(values.begin(),
                                         values.begin() + static_cast<std::ptrdiff_t>(columns));
            row.resize(header.size());
            read.names.push_back(readContactRow(*contacts, line, row));
            return;
        }
        // Made where it stays: a name moved is 18 strings moved.
        SourceName& name = read.names.emplace_back();
        name.line = line;
        for (std::size_t c = 0; c < columns; ++c)
            if (fields[c]) name[*fields[c]] = values[c];
        for (const store::Field f : {store::Field::birthday, store::Field::anniversary})
            if (auto told = noDateNote(f, name[f])) name.notes.push_back(std::move(*told));
    };
    // A header or a row that cannot be read is told once the file is read to its end: a value
    // that breaks the file's form anywhere is what the user hears of first.
    std::exception_ptr failed;
    forEachRow(file, [&](int line, const std::vector<std::string_view>& values) {
        if (failed) return;
        try {
            readRow(line, values);
        } catch (...) {
            failed = std::current_exception();
        }
    });
    if (failed) std::rethrow_exception(failed);
    if (!headerRead) return read;
    const auto used = [&](std::size_t c) {
        return contacts ? (*contacts)[c].role != ContactColumn::Role::unused
                        : fields[c].has_value();
    };
    std::string unused;
    for (std::size_t c = 0; c < holdsValues.size(); ++c)
        if (holdsValues[c] && !used(c)) {
            const std::string& name = header[c];
            unused =
                joined({unused, name.empty() ? "column " + std::to_string(c + 1) : name}, ", ");
        }
    if (!unused.empty())
        read.notes.push_back("columns the book has no field for, passed over: " + unused);
    return read;
}

} // namespace interchange
