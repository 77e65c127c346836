/*
 * Reads a file or standard input into names, then adds to a book those it lacks or lists the
 * groups they belong to. readImport picks the reader from the format table, and its ImportSource
 * is what importNames and listGroups work on. importNames narrows the names to the groups chosen
 * and has planImport work out the whole outcome before addNames touches the book. listGroups only
 * counts, by the same keys and the same room as the plan.
 */
#include "interchange/import_file.hpp"

#include "interchange/counted.hpp"
#include "interchange/formats.hpp"
#include "interchange/import_plan.hpp"
#include "interchange/malformed_input.hpp"
#include "interchange/utf16_text.hpp"
#include "store/regular_file.hpp"

#include <algorithm>
#include <cstdio>
#include <set>
#include <stdexcept>

namespace interchange {

namespace {

// Far more than 500 cards with their photos: a larger file is no address book's.
constexpr std::uintmax_t kMaxImportBytes = 256u << 20;

std::string readInput(const std::string& name) {
    if (name != "-") return store::readRegularFile(name, kMaxImportBytes);
    std::string bytes;
    char chunk[65536];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, stdin)) > 0;) {
        bytes.append(chunk, got);
        // Checked after each chunk, so input without end is stopped at most 64 KB past the limit
        // instead of filling the memory.
        if (bytes.size() > kMaxImportBytes)
            throw std::runtime_error("standard input holds more than 256 MB, more than an "
                                     "import holds");
    }
    // fread gives 0 at the end of the input and on an error alike; without this check a broken
    // read would pass for a shorter file.
    if (std::ferror(stdin)) throw std::runtime_error("cannot read standard input");
    return bytes;
}

// Gives the bracketed tail of the closing line, with the counts above zero joined by semicolons,
// or "" when there are none, so the sentence reads on to its full stop either way.
std::string summary(const ImportPlan& plan, bool vcard, std::size_t outsideGroups) {
    std::string details;
    const auto add = [&](const std::string& part) {
        details += (details.empty() ? "" : "; ") + part;
    };
    if (outsideGroups > 0)
        add(counted(outsideGroups, "name", "names") + " outside the groups chosen left out");
    if (plan.alreadyThere > 0) add(counted(plan.alreadyThere, "name", "names") + " already there");
    if (plan.empty > 0) add(counted(plan.empty, "empty card or row", "empty cards or rows"));
    if (plan.unreadable > 0)
        add(counted(plan.unreadable, vcard ? "card" : "row", vcard ? "cards" : "rows") +
            " that cannot be read passed over");
    if (plan.cutValues > 0) add(counted(plan.cutValues, "value", "values") + " cut");
    if (plan.replacedCharacters > 0)
        add(counted(plan.replacedCharacters, "character", "characters") +
            " the code page lacks written with near ones");
    return details.empty() ? "" : " (" + details + ")";
}

} // namespace

ImportSource readImport(const std::string& name, bool strict) {
    std::string bytes = readInput(name);
    // Done before the format is chosen, since importFormat compares single bytes and would not
    // find BEGIN:VCARD in UTF-16.
    if (auto utf8 = utf8FromUtf16(bytes)) bytes = std::move(*utf8);
    const FileFormat& format = importFormat(name, bytes);
    ImportSource source{.vcard = format.format == Format::vcard};
    // importFormat returns only rows that have a reader, so the pointer is not null here.
    source.file = format.read(bytes);
    std::vector<Problem> problems = source.file.skipped;
    problems.insert(problems.end(), source.file.passedLines.begin(), source.file.passedLines.end());
    if (strict && !problems.empty())
        throw MalformedInput(
            *std::min_element(problems.begin(), problems.end(),
                              [](const auto& a, const auto& b) { return a.line < b.line; }));
    return source;
}

ImportResult importNames(store::Book& book, const ImportSource& source, const ImportRun& run,
                         const std::function<void(const std::string&)>& tell) {
    SourceFile chosen;
    // The file's notes and skipped entries are carried over whatever the groups, so the plan still
    // tells them. With all groups taken `chosen` stays empty and the source is used without a
    // copy.
    if (!run.groups.all()) {
        chosen.notes = source.file.notes;
        chosen.skipped = source.file.skipped;
        for (const SourceName& name : source.file.names)
            if (run.groups.takes(name.groups)) chosen.names.push_back(name);
    }
    const SourceFile& file = run.groups.all() ? source.file : chosen;
    const ImportPlan plan = planImport(book.readRecords(), file);
    if (!plan.fits()) {
        // Looked for in the whole source, not just the names chosen: the hint about --group helps
        // only if some name has a group.
        const bool grouped = std::any_of(source.file.names.begin(), source.file.names.end(),
                                         [](const SourceName& n) { return !n.groups.empty(); });
        return {.refused =
                    std::string(run.fileName) + " holds " +
                    counted(plan.additions.size(), "new name", "new names") +
                    (run.groups.all() ? "" : " of the groups chosen") + "; the book has room for " +
                    std::to_string(plan.room) + " (" + std::to_string(store::kMaxRecords) +
                    " names in all)" +
                    (grouped ? "; choose the groups to add with --group (--list-groups shows them)"
                             : "")};
    }
    for (const std::string& note : plan.notes)
        tell(note);
    // The difference in size is what the groups left out: 120 names read and 45 chosen give 75,
    // and without a choice it is 0 and goes unmentioned.
    const std::string what =
        summary(plan, source.vcard, source.file.names.size() - file.names.size());
    if (run.dryRun) {
        for (const std::string& name : plan.added)
            tell("would add " + name);
        tell("Dry run: " + counted(plan.additions.size(), "name", "names") + " would be added" +
             what + "; the book was not changed.");
    } else {
        // Comes before the closing line, so an exception from it never follows a claim that the
        // names were added.
        addNames(book, plan, run.today);
        tell(counted(plan.additions.size(), "name", "names") + " added to the book in " +
             book.dir().string() + what + ".");
    }
    return {.passedOver = plan.unreadable > 0};
}

std::vector<std::string> listGroups(const std::vector<store::AddressRecord>& inBook,
                                    const ImportSource& source) {
    std::set<NameKey> known;
    for (const auto& record : inBook)
        known.insert(nameKey(record));
    GroupCensus census;
    for (const SourceName& name : source.file.names) {
        // The key is made from the fitted record, as the book's own are, so a name cut to its
        // field's width still matches the entry it became in an earlier import.
        const NameKey key = nameKey(fitName(name).record);
        census.count(name.groups, isNamed(key) && known.contains(key));
    }
    // A book with fewer records than the reserved ones is counted as if it had them, so they never
    // show as room for names.
    const int room = store::kMaxRecords -
                     std::max<int>(static_cast<int>(inBook.size()), store::kReservedRecords);
    return census.lines(source.vcard ? "card" : "row", source.vcard ? "cards" : "rows", room);
}

} // namespace interchange
