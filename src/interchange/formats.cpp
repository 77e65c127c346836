/*
 * Keeps the table of file formats and answers from it which one the export writes and which one
 * the import reads.
 */
#include "interchange/formats.hpp"

#include "interchange/ascii_letters.hpp"
#include "interchange/csv.hpp"
#include "interchange/vcard.hpp"

#include <algorithm>
#include <filesystem>

namespace interchange {

namespace {

bool beginsWithVcard(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    // When the bytes are all blanks the search gives npos, which min brings down to the size:
    // removing more than the view holds is undefined.
    bytes.remove_prefix(std::min(bytes.size(), bytes.find_first_not_of(" \t\r\n")));
    return sameLetters(bytes.substr(0, 11), "begin:vcard");
}

} // namespace

const std::array<FileFormat, 3> kFormats{{
    {Format::vcard, "vcard", readVcardFile, true, {".vcf", ".vcard"}},
    {Format::csv, "csv", readCsvFile, true, {".csv"}},
    // The birthdays and anniversaries as a calendar: kardello-dates reads them from the book.
    {Format::ics, "ics", nullptr, true, {".ics"}},
}};

std::optional<Format> writtenFormat(std::string_view name) {
    for (const FileFormat& f : kFormats)
        if (f.written && f.name == name) return f.format;
    return std::nullopt;
}

std::string writtenFormatNames() {
    std::string names, last;
    for (const FileFormat& f : kFormats) {
        if (!f.written) continue;
        // A name waits in `last` until another follows, so that the final one can be joined with
        // "or": after three rows `names` is "vcard, csv" and `last` is "ics".
        if (!last.empty()) names += (names.empty() ? "" : ", ") + last;
        last = f.name;
    }
    return names.empty() ? last : names + " or " + last;
}

const FileFormat& importFormat(std::string_view name, std::string_view bytes) {
    const std::string extension =
        asciiLower(std::filesystem::path(std::string(name)).extension().string());
    // The csv row's second extension is an empty view, which a name without an extension would
    // match but for the empty() test. A name in .ics finds no reader and is judged by its bytes.
    for (const FileFormat& f : kFormats)
        if (f.read && !extension.empty() &&
            std::find(f.extensions.begin(), f.extensions.end(), extension) != f.extensions.end())
            return f;
    const Format sniffed = beginsWithVcard(bytes) ? Format::vcard : Format::csv;
    return *std::find_if(kFormats.begin(), kFormats.end(),
                         [&](const FileFormat& f) { return f.format == sniffed; });
}

} // namespace interchange
