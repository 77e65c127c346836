/*
 * Prints at once from the record the book last read: a label, a list line, a listing entry, or a
 * bare form feed. The printouts of a name first check that one was read, then write through a
 * PrinterOutput of their own. Each calls finish() itself, because only that reports how the job
 * ended.
 */
#include "print/book_prints.hpp"

#include "kit/program.hpp"
#include "print/address_label.hpp"
#include "print/phone_list.hpp"
#include "print/total_listing.hpp"

namespace print {

namespace {

// An empty book draws no name, so nothing has been read that could be printed.
bool nameWasRead(const kit::Program& program) {
    return program.records().currentRecordNumber() >= 1;
}

// The reference is to the shared working record, so the next read into it changes what the caller
// sees.
const store::WorkingRecord& lastReadName(kit::Program& program) {
    program.records().copyToWorking();
    program.records().trimWorking();
    return program.records().working;
}

} // namespace

void printLastReadLabel(kit::Program& program) {
    if (!nameWasRead(program)) return;
    PrinterOutput out(program, Paper::labels);
    AddressLabel{kLabelMargin, program.user().labelGap}.print(out, lastReadName(program));
    out.finish();
}

void printLastReadListLine(kit::Program& program) {
    if (!nameWasRead(program)) return;
    PrinterOutput out(program);
    PhoneListLine{program.records().currentRecordNumber()}.print(out, program.records());
    out.lineEnd();
    out.finish();
}

void printLastReadEntry(kit::Program& program) {
    if (!nameWasRead(program)) return;
    PrinterOutput out(program);
    ListingEntry{lastReadName(program)}.print(out);
    out.finish();
}

void printFormFeed(kit::Program& program) {
    PrinterOutput out(program);
    // The form feed counts as a column; the line end sets the count back to 0.
    out.text("\f");
    out.lineEnd();
    out.finish();
}

} // namespace print
