/*
 * Carries the bytes of a printout to a printer port. text() and lineEnd() keep the column count
 * and pass single bytes to send(), which begins the job at the first one; check() turns a status
 * other than ready into an exception. finish() ends the job and reports its status, while the
 * destructor only ends what was left open.
 */
#include "print/printer_output.hpp"

#include "kit/program.hpp"
#include "platform/run_failure.hpp"
#include "store/number_text.hpp"
#include "store/reference_tables.hpp"

#include <string>

namespace print {

using platform::PrinterStatus;

namespace {

// What the condition means, for a port that cannot tell more.
std::string conditionText(PrinterStatus status) {
    switch (status) {
    case PrinterStatus::ready:
        break;
    case PrinterStatus::timedOut:
        return "the printer does not answer (off or off line)";
    case PrinterStatus::ioError:
        return "the printer reports an error";
    case PrinterStatus::outOfPaper:
        return "the printer is out of paper";
    case PrinterStatus::stopped:
        return "the printout was stopped at your request";
    }
    return "the printer reports an unknown condition";
}

} // namespace

// Esc and a closing window both make the notice refuse to go on, so the close signal is looked at
// before the status is taken for a printer failure.
void PrinterOutput::check(PrinterStatus status) {
    if (status == PrinterStatus::ready) return;
    // The window closed: the program ends, each screen saving what it holds, as on any signal.
    if (notice_ && notice_->closeSignal() != 0)
        throw platform::CloseRequested(notice_->closeSignal());
    // The port's account names the destination and the cause, which the user needs to mend it.
    const std::string reason = port_.lastFailure();
    if (reason.empty()) throw platform::RunFailure(conditionText(status));
    throw platform::RunFailure(reason, port_.lastFailureLine());
}

namespace {

platform::PrinterPort& portFor(kit::Program& program, Paper paper) {
    return paper == Paper::labels ? program.platform.labelPrinter : program.platform.printer;
}

// Labels have a count of their own only when they go to another port. On a shared printer both
// kinds of paper continue the same line, so they must share the count.
int& columnFor(kit::Program& program, Paper paper) {
    const bool ownPrinter = &program.platform.labelPrinter != &program.platform.printer;
    return paper == Paper::labels && ownPrinter ? program.labelPrinterColumn
                                                : program.printerColumn;
}

} // namespace

PrinterOutput::PrinterOutput(kit::Program& program, Paper paper)
    : PrinterOutput(portFor(program, paper), columnFor(program, paper)) {
    // The other constructor leaves the notice empty: nothing then watches the port, and check()
    // has no close signal to ask for.
    notice_.emplace(program.screen);
}

PrinterOutput::~PrinterOutput() {
    if (inJob_) port_.endJob(); // after a failure: the error screen reports it, not this status
    endWatch();
}

void PrinterOutput::endWatch() {
    if (!notice_) return;
    // The port was given a pointer into this object, so it is taken back before the object can go.
    port_.watch(nullptr);
    notice_->end();
}

// With the count at 75, a text of 6 bytes starts on a new line, while one of 5 fills the line and
// ends it at once.
void PrinterOutput::text(std::string_view cp437) {
    if (column_ + static_cast<int>(cp437.size()) > kPrinterColumns) lineEnd();
    for (const char c : cp437) {
        send(static_cast<unsigned char>(c));
        if (++column_ >= kPrinterColumns) lineEnd();
    }
}

void PrinterOutput::number(int n) {
    text(store::withSignPlace(n) + " ");
}

void PrinterOutput::lineEnd() {
    send('\r');
    send('\n');
    column_ = 0;
}

void PrinterOutput::finish() {
    if (!inJob_) return;
    // Cleared before check() can throw, or the destructor would end the job a second time.
    inJob_ = false;
    const PrinterStatus status = port_.endJob();
    endWatch();
    check(status);
}

void PrinterOutput::send(unsigned char byte) {
    if (!inJob_) {
        if (notice_) port_.watch(&*notice_);
        check(port_.beginJob());
        // Set only once beginJob() has succeeded, so a job that never began is not ended.
        inJob_ = true;
    }
    check(port_.send(byte));
}

void printDate(PrinterOutput& out, std::string_view today) {
    out.text(store::monthOfDate(today).name);
    out.text(", ");
    out.text(today.substr(3, 2));
    out.text("/");
    out.text(today.substr(8, 2));
}

} // namespace print
