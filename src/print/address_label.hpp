#pragma once

#include "print/printer_output.hpp"
#include "store/address_record.hpp"

#include <string_view>

namespace print {

// The margins of labels (the label run and F5 on the book) and of a letter's address.
constexpr int kLabelMargin = 2;
constexpr int kLetterMargin = 8;

// A box that begins with the two capitals RR is a rural route, printed without "P.O. Box".
inline bool isRuralRoute(std::string_view box) {
    return box.starts_with("RR");
}

// A name's address block, `margin` blanks in from the left, followed by `gap` empty lines so that
// labels on continuous stock stay the same number of lines apart (the box line takes one of them).
// With the letter margin only the address is printed.
struct AddressLabel {
    int margin;
    int gap;

    void print(PrinterOutput& out, const store::WorkingRecord& name) const;
};

} // namespace print
