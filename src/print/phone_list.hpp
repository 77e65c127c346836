#pragma once

#include "print/printer_output.hpp"
#include "store/record_file.hpp"

#include <span>

namespace print {

// The telephone list's line of one record: names filled out with full stops to 40 places, then
// both telephone numbers. It reads the record itself, from `all` when given (see readWorking).
struct PhoneListLine {
    int recordNumber;

    void print(PrinterOutput& out, store::RecordFile& records,
               std::span<const store::AddressRecord> all = {}) const;
};

} // namespace print
