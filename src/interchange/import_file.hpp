#pragma once

#include "interchange/card_groups.hpp"
#include "interchange/source_name.hpp"
#include "store/book.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace interchange {

// A file to import, read whole: its names, and whether they came as vCards (else as CSV rows).
struct ImportSource {
    SourceFile file = {};
    bool vcard = false;
};

// Reads the file `name`, or standard input for "-", in its format (importFormat). A file that
// is no vCard or CSV table at all is a MalformedInput; with `strict`, so is the first card, row or
// line that cannot be read.
ImportSource readImport(const std::string& name, bool strict);

struct ImportRun {
    std::string_view fileName; // as the user named it
    bool dryRun = false;       // tell what would be added, and change nothing
    std::string_view today;    // "MM-DD-YYYY", for the book's last change
    GroupChoice groups = {};   // only the names of these groups
};

struct ImportResult {
    std::string refused = {}; // why nothing was added, or ""
    bool passedOver = false;  // a card or row that cannot be read was passed over
};

// Adds the names of `source` (of the groups chosen) that the loaded book lacks, and tells, line by
// line as it goes, what was changed of them and what came in (or would, on a dry run). More names
// than fit add nothing and tell nothing.
ImportResult importNames(store::Book& book, const ImportSource& source, const ImportRun& run,
                         const std::function<void(const std::string&)>& tell);

// What --list-groups shows of `source`: each group with how many names it holds and how many of
// them the book (records `inBook`) lacks, then the book's room.
std::vector<std::string> listGroups(const std::vector<store::AddressRecord>& inBook,
                                    const ImportSource& source);

} // namespace interchange
