#pragma once

#include "interchange/formats.hpp"
#include "interchange/vcard_syntax.hpp"
#include "store/address_record.hpp"
#include "store/book.hpp"

#include <functional>
#include <string>
#include <vector>

namespace interchange {

struct ExportOptions {
    Format format = Format::vcard; // vcard or csv
    VcardVersion version = VcardVersion::v4_0;
    bool withOwner = false; // the owner's own entry first
    // Whether the name at a sorted position goes out; empty: every name.
    std::function<bool(int position, const store::AddressRecord&)> chosen = {};
    // The UID of the card of record n; empty: cards without a UID.
    std::function<std::string(int n)> uid = {};
};

struct ExportedBook {
    std::string text;
    int names = 0;
};

// The names of the book in alphabetical order, from sorted position 3 (2 with the owner's own
// entry), as a vCard or CSV file. A position that holds no name of the book is passed over.
ExportedBook exportBook(const store::Book& book, const ExportOptions& options);

} // namespace interchange
