#pragma once

#include "interchange/formats.hpp"
#include "interchange/vcard_syntax.hpp"
#include "store/book.hpp"

#include <optional>
#include <string>
#include <vector>

namespace commands {

// What kardello-export is asked to write.
struct ExportRun {
    interchange::Format format = interchange::Format::vcard;
    interchange::VcardVersion version = interchange::VcardVersion::v4_0;
    bool withOwner = false;
    std::optional<std::string> answer; // of the print selection menu, in code page 437
    std::optional<int> alarmDays;      // of a calendar's alarms
};

struct Exported {
    std::string text;
    std::string told;              // "60 names", "91 events": what the text holds
    std::vector<std::string> left; // a calendar's fields that read as no date, one line each
};

// The names of the loaded book that the answer chooses, as vCards (each with the UID
// kardello-sync gives its card), a CSV table, or a calendar of their birthdays and anniversaries.
// A vCard export or a calendar gives the book its identity first, when it has none yet.
Exported exportNames(const store::Book& book, const ExportRun& run);

} // namespace commands
