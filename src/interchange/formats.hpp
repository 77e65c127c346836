#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace interchange {

enum class Format { vcard, csv, ics };

// A file format of the commands: its name on the command line (--format=vcard), whether
// kardello-import reads it and kardello-export writes it, and the extensions of its files.
struct FileFormat {
    Format format;
    std::string_view name;
    bool read;
    bool written;
    std::array<std::string_view, 2> extensions; // in lower case, with the dot
};

inline constexpr std::array<FileFormat, 3> kFormats{{
    {Format::vcard, "vcard", true, true, {".vcf", ".vcard"}},
    {Format::csv, "csv", true, true, {".csv"}},
    // The birthdays and anniversaries as a calendar: kardello-dates reads them from the book.
    {Format::ics, "ics", false, true, {".ics"}},
}};

// The format the export writes under that name.
std::optional<Format> writtenFormat(std::string_view name);
// The names of the formats written, as a sentence gives them: "vcard, csv or ics".
std::string writtenFormatNames();

// Whether the import reads a file as vCards: by the extension of its name (in any case), else,
// for standard input ("-") or a name of no format read, by its first line that is not blank,
// BEGIN:VCARD in any case, after a byte order mark.
bool isVcardFile(std::string_view name, std::string_view bytes);

} // namespace interchange
