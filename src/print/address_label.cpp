/*
 * Prints one address line by line, from the name down to the postal code, through the
 * PrinterOutput of the caller, who also ends the job. The box line is the only address line that
 * can be absent, and the trailing gap makes up for it.
 */
#include "print/address_label.hpp"

#include <cassert>
#include <string>

namespace print {

using store::Field;

void AddressLabel::print(PrinterOutput& out, const store::WorkingRecord& f) const {
    assert(margin >= 0);
    const std::string blanks(static_cast<std::size_t>(margin), ' ');
    // With a gap of 3, a label without a box takes 4 + 3 = 7 lines and one with a box 5 + 2 = 7.
    int emptyLines = gap;

    out.text(blanks);
    // A title shortens the first name to its initial: Dr., Anna and Lee print as "Dr. A. Lee", but
    // as "Anna Lee" when the title is empty.
    if (!f[Field::title].empty()) {
        out.text(f[Field::title]);
        out.text(" ");
        out.text(f[Field::first_name].substr(0, 1));
        out.text(". ");
    } else {
        out.text(f[Field::first_name]);
        out.text(" ");
    }
    out.text(f[Field::family_name]);
    out.lineEnd();

    if (const std::string& box = f[Field::po_box]; !box.empty()) {
        --emptyLines;
        out.text(blanks);
        if (!isRuralRoute(box)) out.text("P.O. Box ");
        out.text(box);
        out.lineEnd();
    }

    out.text(blanks);
    if (!f[Field::street_no].empty()) {
        out.text(f[Field::street_no]);
        out.text(" ");
    }
    out.text(f[Field::street]);
    out.lineEnd();

    out.text(blanks);
    out.text(f[Field::town]);
    out.text(", ");
    out.text(f[Field::province]);
    out.lineEnd();

    if (!f[Field::country].empty()) {
        out.text(blanks);
        out.text(f[Field::country]);
        out.text(std::string(8, ' '));
    } else {
        out.text(std::string(20, ' ')); // whatever the margin: where the postal code stands
    }
    out.text(f[Field::postal_code]);
    out.lineEnd();

    if (margin == kLetterMargin) return;
    for (; emptyLines > 0; --emptyLines)
        out.lineEnd();
}

} // namespace print
