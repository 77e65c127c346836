#include "interchange/import_file.hpp"

#include "interchange/counted.hpp"
#include "interchange/formats.hpp"
#include "interchange/import_plan.hpp"
#include "interchange/malformed_input.hpp"
#include "interchange/utf16_text.hpp"
#include "store/regular_file.hpp"

#include <algorithm>
#include <cstdio>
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
        if (bytes.size() > kMaxImportBytes)
            throw std::runtime_error("standard input holds more than 256 MB, more than an "
                                     "import holds");
    }
    if (std::ferror(stdin)) throw std::runtime_error("cannot read standard input");
    return bytes;
}

std::string summary(const ImportPlan& plan, bool vcard) {
    std::string details;
    const auto add = [&](const std::string& part) {
        details += (details.empty() ? "" : "; ") + part;
    };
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
    if (auto utf8 = utf8FromUtf16(bytes)) bytes = std::move(*utf8);
    const FileFormat& format = importFormat(name, bytes);
    ImportSource source{.vcard = format.format == Format::vcard};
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
    const ImportPlan plan = planImport(book.readRecords(), source.file);
    if (!plan.fits())
        return {.refused = std::string(run.fileName) + " holds " +
                           counted(plan.additions.size(), "new name", "new names") +
                           "; the book has room for " + std::to_string(plan.room) + " (" +
                           std::to_string(store::kMaxRecords) + " names in all)"};
    for (const std::string& note : plan.notes)
        tell(note);
    const std::string what = summary(plan, source.vcard);
    if (run.dryRun) {
        for (const std::string& name : plan.added)
            tell("would add " + name);
        tell("Dry run: " + counted(plan.additions.size(), "name", "names") + " would be added" +
             what + "; the book was not changed.");
    } else {
        addNames(book, plan, run.today);
        tell(counted(plan.additions.size(), "name", "names") + " added to the book in " +
             book.dir().string() + what + ".");
    }
    return {.passedOver = plan.unreadable > 0};
}

} // namespace interchange
