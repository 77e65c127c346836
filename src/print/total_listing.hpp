#pragma once

#include "print/printer_output.hpp"
#include "store/address_record.hpp"

namespace print {

// The total listing's six lines of one name: every field, then an empty line.
struct ListingEntry {
    const store::WorkingRecord& name;

    void print(PrinterOutput& out) const;
};

} // namespace print
