#pragma once

#include "interchange/malformed_input.hpp"
#include "store/address_record.hpp"

#include <array>
#include <string>
#include <vector>

namespace interchange {

// One name as a vCard or a CSV row gives it: the 18 fields as UTF-8 text, before they are fitted
// to the record.
struct SourceName {
    int line = 0; // where its card or row begins in the file, counted from 1
    std::array<std::string, store::kFieldCount> fields;
    // What it holds that the book has no place for, or that was read in a way to tell the user.
    std::vector<std::string> notes;
    // The groups it belongs to, as its file names them (CATEGORIES, group cards, a Labels column).
    std::vector<std::string> groups;

    std::string& operator[](store::Field f) { return fields[store::fieldNumber(f)]; }
    const std::string& operator[](store::Field f) const { return fields[store::fieldNumber(f)]; }
};

// The names of a file, and what is to be told of the file as a whole.
struct SourceFile {
    std::vector<SourceName> names;
    std::vector<std::string> notes;
    std::vector<Problem> skipped;     // cards or rows that cannot be read, text outside the cards
    std::vector<Problem> passedLines; // lines of the names' cards passed over (in their notes too)
};

// A name fitted to the record: code page 437, each field cut to its width.
struct FittedName {
    store::AddressRecord record;
    std::vector<store::Field> cut;      // fields whose text was longer than the field
    std::vector<store::Field> replaced; // fields that held characters the code page lacks
    int replacedCharacters = 0;
};

FittedName fitName(const SourceName& name);

} // namespace interchange
