#pragma once

#include "platform/platform.hpp"
#include "print/printing_notice.hpp"

#include <optional>
#include <string_view>

namespace kit {
struct Program;
}

namespace print {

// What a printout goes on: labels have a printer of their own where one is set.
enum class Paper { sheets, labels };

// The printer line is 80 columns wide.
constexpr int kPrinterColumns = 80;

// What every printout writes through, by the rules of the old printer channel: a text that
// would pass column 80 starts on a new line, a line that reaches column 80 ends at once, and
// control characters written as text go out as they are and count as columns.
//
// One PrinterOutput is one printer job (a run, one print from the book): the job begins with the
// first byte, so a printout that finds nothing to print never reaches the printer, and finish()
// ends it. A printer that is not ready is a RunFailure that says what the port tells of why; a
// job that a failure leaves open is ended by the destructor, so that what was printed until then
// is delivered. The program's printouts show on the screen that they wait (PrintingNotice); Esc
// stops them as a failure, and a window closed meanwhile ends the program (CloseRequested).
class PrinterOutput {
public:
    // `column` is the count of the current printer line, which outlives every printout.
    PrinterOutput(platform::PrinterPort& port, int& column) : port_(port), column_(column) {}
    // The program's printer for `paper` and its column count.
    explicit PrinterOutput(kit::Program& program, Paper paper = Paper::sheets);
    ~PrinterOutput();
    PrinterOutput(const PrinterOutput&) = delete;
    PrinterOutput& operator=(const PrinterOutput&) = delete;

    void text(std::string_view cp437);
    // A sign place, the digits and one blank.
    void number(int n);
    // Carriage return and line feed.
    void lineEnd();
    // Ends the job, if one was begun.
    void finish();

private:
    void send(unsigned char byte);
    void check(platform::PrinterStatus status);
    void endWatch();

    platform::PrinterPort& port_;
    int& column_;
    std::optional<PrintingNotice> notice_;
    bool inJob_ = false;
};

// "Month, DD/YY" of a date "MM-DD-YYYY", as the printed lists and letters date their pages.
void printDate(PrinterOutput& out, std::string_view today);

} // namespace print
