#pragma once

#include "interchange/source_name.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace interchange {

enum class Format { vcard, csv, ics };

// A file format of the commands: its name on the command line (--format=vcard), how
// kardello-import reads it (none: it does not), whether kardello-export writes it, and the
// extensions of its files. A new import format is a reader and a row here.
struct FileFormat {
    Format format;
    std::string_view name;
    SourceFile (*read)(std::string_view bytes);
    bool written;
    std::array<std::string_view, 2> extensions; // in lower case, with the dot
};

extern const std::array<FileFormat, 3> kFormats;

// The format the import reads a file as: by the extension of its name (in any case), else, for
// standard input ("-") or a name of no format read, vCards when the first line that is not blank
// is BEGIN:VCARD in any case (after a byte order mark), and CSV otherwise.
const FileFormat& importFormat(std::string_view name, std::string_view bytes);

// The format the export writes under that name.
std::optional<Format> writtenFormat(std::string_view name);
// The names of the formats written, as a sentence gives them: "vcard, csv or ics".
std::string writtenFormatNames();

// Whether the import reads a file as vCards.
inline bool isVcardFile(std::string_view name, std::string_view bytes) {
    return importFormat(name, bytes).format == Format::vcard;
}

} // namespace interchange
