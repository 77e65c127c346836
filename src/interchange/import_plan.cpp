#include "interchange/import_plan.hpp"

#include "interchange/field_names.hpp"
#include "platform/code_page/code_page_text.hpp"
#include "store/book_change.hpp"

#include <algorithm>
#include <charconv>
#include <functional>
#include <iterator>
#include <tuple>
#include <unordered_set>

namespace interchange {

using store::Field;

namespace {

std::string upperTrimmed(std::string_view field) {
    while (!field.empty() && field.back() == ' ')
        field.remove_suffix(1);
    std::string text(field);
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool isBlankOrTab(char c) {
    return c == ' ' || c == '\t';
}

// "line 4: Whitcombe, Helen", as the file writes the name.
std::string whoIs(const SourceName& name) {
    // Trimmed with loops: find_first_not_of asks memchr at each byte.
    const auto trimmed = [&](Field f) {
        std::string_view text = name[f];
        while (!text.empty() && isBlankOrTab(text.front()))
            text.remove_prefix(1);
        while (!text.empty() && isBlankOrTab(text.back()))
            text.remove_suffix(1);
        return text;
    };
    const std::string_view family = trimmed(Field::family_name), first = trimmed(Field::first_name);
    char digits[16];
    const std::string_view line(
        digits,
        static_cast<std::size_t>(std::to_chars(digits, std::end(digits), name.line).ptr - digits));
    // Built in its room at once: a name of any length is a second allocation otherwise.
    std::string who;
    who.reserve(7 + line.size() + 9 + family.size() + first.size());
    who.append("line ").append(line).append(": ");
    if (family.empty() && first.empty()) {
        who.append("(no name)");
        return who;
    }
    who.append(family);
    if (!family.empty() && !first.empty()) who += ", ";
    who.append(first);
    return who; // the string itself, not a copy of the reference append gives
}

// The digits of a telephone's area and number, in order.
std::string digitsOf(std::string_view area, std::string_view number) {
    std::string digits;
    digits.reserve(area.size() + number.size());
    for (const std::string_view text : {area, number})
        for (const char c : text)
            if (c >= '0' && c <= '9') digits += c;
    return digits;
}

// The name as the file writes it: two people whose names the book writes alike (Иванов and
// Ivanov) are two names of the file.
NameKey sourceKey(const SourceName& name) {
    const auto text = [&](Field f) { return upperTrimmed(name[f]); };
    return {text(Field::family_name), text(Field::first_name),
            digitsOf(name[Field::home_area], name[Field::home_phone])};
}

// Whether the record holds the name's key fields as the file writes them (printable ASCII, none
// cut): the file's key is then the record's, and need not be made again.
bool keptAsWritten(const SourceName& name, const FittedName& fitted) {
    for (const Field f :
         {Field::family_name, Field::first_name, Field::home_area, Field::home_phone})
        if (!platform::isPrintableAscii(name[f]) ||
            std::find(fitted.cut.begin(), fitted.cut.end(), f) != fitted.cut.end())
            return false;
    return true;
}

// Looked up for each name of the file in the book's names and the file's so far: hashed, where
// an ordered set compares up to three strings at each step down its tree.
struct NameKeyHash {
    std::size_t operator()(const NameKey& key) const {
        const std::hash<std::string> hash;
        const std::size_t h = hash(std::get<0>(key)) * 31 + hash(std::get<1>(key));
        return h * 31 + hash(std::get<2>(key));
    }
};
using NameKeys = std::unordered_set<NameKey, NameKeyHash>;

} // namespace

NameKey nameKey(const store::AddressRecord& r) {
    return {upperTrimmed(r.field(Field::family_name)), upperTrimmed(r.field(Field::first_name)),
            digitsOf(r.field(Field::home_area), r.field(Field::home_phone))};
}

// A telephone number alone does not make a key named.
bool isNamed(const NameKey& key) {
    return !std::get<0>(key).empty() || !std::get<1>(key).empty();
}

ImportPlan planImport(const std::vector<store::AddressRecord>& inBook, const SourceFile& file) {
    ImportPlan plan;
    plan.room = store::kMaxRecords -
                std::max<int>(static_cast<int>(inBook.size()), store::kReservedRecords);
    plan.notes = file.notes;
    for (const Problem& skipped : file.skipped)
        plan.notes.push_back("line " + std::to_string(skipped.line) + ": " + skipped.what +
                             ": passed over");
    plan.unreadable = static_cast<int>(file.skipped.size());
    NameKeys known(inBook.size());
    for (const auto& record : inBook)
        known.insert(nameKey(record));
    NameKeys inFile(file.names.size());
    plan.additions.reserve(file.names.size());
    plan.added.reserve(file.names.size());
    for (const SourceName& name : file.names) {
        std::string who = whoIs(name);
        const FittedName fitted = fitName(name);
        const NameKey key = nameKey(fitted.record);
        if (fitted.record.bytes == store::AddressRecord{}.bytes) {
            ++plan.empty;
            plan.notes.push_back(who + ": nothing the book can hold, not added");
            continue;
        }
        // Entries without a name are told apart by nothing: they are never the same.
        const bool named = isNamed(key);
        const bool inBookAlready = named && known.contains(key);
        // Looked up and added in one step: a name already there is not added again anyway.
        if (inBookAlready ||
            (!inFile.insert(keptAsWritten(name, fitted) ? key : sourceKey(name)).second && named)) {
            ++plan.alreadyThere;
            plan.notes.push_back(who +
                                 (inBookAlready ? ": already in the book" : ": twice in the file") +
                                 ", not added");
            continue;
        }
        for (const std::string& note : name.notes)
            plan.notes.push_back(who + ": " + note);
        for (Field f : fitted.cut)
            plan.notes.push_back(who + ": " + std::string(fieldName(f)) + " cut to " +
                                 std::to_string(store::fieldWidth(store::fieldNumber(f))) +
                                 " characters");
        for (Field f : fitted.replaced)
            plan.notes.push_back(
                who + ": " + std::string(fieldName(f)) + " written as \"" +
                platform::utf8FromCodePage(store::trimTrailingBlanks(fitted.record.field(f))) +
                "\"");
        plan.cutValues += static_cast<int>(fitted.cut.size());
        plan.replacedCharacters += fitted.replacedCharacters;
        plan.additions.push_back(fitted.record);
        plan.added.push_back(std::move(who));
    }
    return plan;
}

void addNames(store::Book& book, const ImportPlan& plan, std::string_view today) {
    if (plan.additions.empty()) return;
    store::BookChange change(book);
    change.append(plan.additions);
    change.commit(today);
}

} // namespace interchange
