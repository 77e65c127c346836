#pragma once

#include "interchange/source_name.hpp"
#include "store/address_record.hpp"
#include "store/book.hpp"

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace interchange {

// What an import would do to a book, worked out before anything is written.
struct ImportPlan {
    std::vector<store::AddressRecord> additions; // in the order of the file
    std::vector<std::string> added;              // "line 4: Whitcombe, Helen", one per addition
    std::vector<std::string> notes;              // what the user is told: cut, changed, skipped
    int room = 0;                                // how many names the book has room for
    int alreadyThere = 0; // skipped: already in the book, or twice in the file
    int empty = 0;        // skipped: nothing the book can hold
    int unreadable = 0;   // cards or rows that cannot be read, and text outside the cards
    int cutValues = 0;
    int replacedCharacters = 0;

    bool fits() const { return static_cast<int>(additions.size()) <= room; }
};

// What tells two names apart for an import: the family name and the first name, in any case and
// without trailing blanks, and the digits of the home telephone (area code and number).
using NameKey = std::tuple<std::string, std::string, std::string>;
NameKey nameKey(const store::AddressRecord& record);
// Entries without a family or first name are told apart by nothing: such a key is never the same.
bool isNamed(const NameKey& key);

// Fits every name of the file to the record and leaves out those that fill no field, and those
// that the book (records `inBook`) or the file already holds: the same family name and first
// name (in any case, one of them not empty) and the same digits of the home telephone.
ImportPlan planImport(const std::vector<store::AddressRecord>& inBook, const SourceFile& file);

// Appends the plan's additions after the last record, files them with the alphabetizer and
// saves the order with the count as one change. A failure leaves the count and the order as
// they were: the records written wait, uncounted, to be written over.
void addNames(store::Book& book, const ImportPlan& plan, std::string_view today);

} // namespace interchange
