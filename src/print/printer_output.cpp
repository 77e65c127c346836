#include "print/printer_output.hpp"

#include "platform/run_failure.hpp"
#include "shell/program.hpp"
#include "store/number_text.hpp"
#include "store/reference_tables.hpp"

#include <string>

namespace print {

using platform::PrinterStatus;

namespace {

void check(PrinterStatus status) {
    switch (status) {
    case PrinterStatus::ready:
        return;
    case PrinterStatus::timedOut:
        throw platform::RunFailure("the printer does not answer (off or off line)");
    case PrinterStatus::ioError:
        throw platform::RunFailure("the printer reports an error");
    case PrinterStatus::outOfPaper:
        throw platform::RunFailure("the printer is out of paper");
    }
    throw platform::RunFailure("the printer reports an unknown condition");
}

} // namespace

PrinterOutput::PrinterOutput(shell::Program& program)
    : PrinterOutput(program.platform.printer, program.printerColumn) {}

PrinterOutput::~PrinterOutput() {
    if (inJob_) port_.endJob(); // after a failure: the error screen reports it, not this status
}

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
    inJob_ = false;
    check(port_.endJob());
}

void PrinterOutput::send(unsigned char byte) {
    if (!inJob_) {
        check(port_.beginJob());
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
