/*
 * Checks PrinterOutput, which turns texts, numbers and line ends into bytes for a printer and
 * keeps lines within 80 columns. The column lives in an int of the caller that it updates by
 * reference, so the count outlasts one output object and one job. A job opens with the first byte
 * and finish closes it. When the printer reports trouble, RunFailure is thrown, the bytes already
 * taken stay printed and the job is closed.
 */
#include "print/printer_output.hpp"

#include "platform/memory_platform.hpp"
#include "platform/run_failure.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using platform::MemoryPrinter;
using platform::PrinterStatus;
using print::PrinterOutput;

const std::string kCrLf = "\r\n";

std::string chars(int n, char c = 'x') {
    return std::string(static_cast<std::size_t>(n), c);
}

TEST(PrinterOutput, FollowsTheEightyColumnRule) {
    struct Case {
        const char* what;
        int column; // at the start
        std::function<void(PrinterOutput&)> write;
        std::string printed;
        int columnAfter;
    };
    // From column 10, 75 more would make 85, so the line end comes first and the count is then 75.
    // From 70, 10 more make exactly 80: the text stays, and the line end after it sets the count
    // to 0. 85 characters cannot fit, so even at column 0 a line end comes first, then 80 of them,
    // another line end, and the last 5.
    const Case cases[] = {
        {"a text that would pass column 80 starts on a new line", 10,
         [](PrinterOutput& out) { out.text(chars(75)); }, kCrLf + chars(75), 75},
        {"a text that ends on column 80 stays, and the line ends at once", 70,
         [](PrinterOutput& out) { out.text(chars(10)); }, chars(10) + kCrLf, 0},
        {"80 characters on an empty line, then a line end: an empty line", 0,
         [](PrinterOutput& out) {
             // The full line has already ended itself, so lineEnd adds a second line end.
             out.text(chars(80));
             out.lineEnd();
         },
         chars(80) + kCrLf + kCrLf, 0},
        {"a text longer than a line: a line end first, then the text runs on", 0,
         [](PrinterOutput& out) { out.text(chars(85)); }, kCrLf + chars(80) + kCrLf + chars(5), 5},
        {"control characters count as columns and reset nothing", 78,
         [](PrinterOutput& out) {
             // The two take columns 79 and 80, which ends the line.
             out.text("\n");
             out.text("\f");
         },
         "\n\f" + kCrLf, 0},
        {"numbers have a sign place and a trailing blank", 0,
         [](PrinterOutput& out) {
             // Sign place, digits and blank take 3 + 4 + 3 = 10 columns.
             out.number(1);
             out.number(-12);
             out.number(0);
         },
         " 1 -12  0 ", 10},
        {"an empty text is no text", 80 - 3,
         [](PrinterOutput& out) {
             // Takes no column: from 77 the three letters still reach exactly 80.
             out.text("");
             out.text("abc");
         },
         "abc" + kCrLf, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryPrinter printer;
        int column = c.column;
        PrinterOutput out(printer, column);
        c.write(out);
        out.finish();
        EXPECT_EQ(printer.printed, c.printed);
        EXPECT_EQ(column, c.columnAfter);
    }
}

// The column count belongs to the printer line, not to one printout.
TEST(PrinterOutput, TheColumnCountCarriesOverToTheNextJob) {
    MemoryPrinter printer;
    // Both outputs share this count: 50 from the first job and 31 from the second make 81, so the
    // second job begins with a line end.
    int column = 0;
    {
        PrinterOutput first(printer, column);
        first.text(chars(50));
        first.finish();
    }
    PrinterOutput second(printer, column);
    second.text(chars(31));
    second.finish();
    ASSERT_EQ(printer.jobs.size(), 2u);
    EXPECT_EQ(printer.jobs[1], kCrLf + chars(31));
}

TEST(PrinterOutput, AJobBeginsWithItsFirstByte) {
    MemoryPrinter printer;
    int column = 0;
    {
        PrinterOutput nothing(printer, column);
        nothing.finish();
    }
    EXPECT_TRUE(printer.jobs.empty());

    PrinterOutput out(printer, column);
    out.text("a");
    EXPECT_TRUE(printer.inJob);
    out.lineEnd();
    out.finish();
    EXPECT_FALSE(printer.inJob);
    EXPECT_EQ(printer.jobs, std::vector<std::string>{"a" + kCrLf});
}

// Each condition, at the start, in the middle or at the end of a job, stops the printout with
// what was printed until then, and leaves no job open.
TEST(PrinterOutput, APrinterThatIsNotReadyStopsThePrintout) {
    enum class At { begin, send, end };
    struct Case {
        At at;
        PrinterStatus status;
        std::string printed;
    };
    const Case cases[] = {
        {At::begin, PrinterStatus::timedOut, ""},
        {At::begin, PrinterStatus::outOfPaper, ""},
        {At::send, PrinterStatus::outOfPaper, "line 1\r\nli"},
        {At::send, PrinterStatus::ioError, "line 1\r\nli"},
        {At::send, PrinterStatus::timedOut, "line 1\r\nli"},
        {At::end, PrinterStatus::ioError, "line 1\r\nline 2\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.at) << "/" << static_cast<int>(c.status));
        MemoryPrinter printer;
        if (c.at == At::begin) printer.beginStatus = c.status;
        if (c.at == At::send) {
            printer.failFrom = 10;
            printer.failure = c.status;
        }
        if (c.at == At::end) printer.endStatus = c.status;
        int column = 0;
        const auto print = [&] {
            PrinterOutput out(printer, column);
            for (const char* line : {"line 1", "line 2"}) {
                out.text(line);
                out.lineEnd();
            }
            out.finish();
        };
        EXPECT_THROW(print(), platform::RunFailure);
        EXPECT_EQ(printer.printed, c.printed);
        EXPECT_FALSE(printer.inJob);
        // What was printed before the failure still counts as a job; a begin that fails leaves
        // none.
        EXPECT_EQ(printer.jobs.size(), c.at == At::begin ? 0u : 1u);
    }
}

// The message says what the port tells of the failure; for a port that cannot tell, the condition.
TEST(PrinterOutput, AFailureSaysWhatThePortTells) {
    const std::string reason = "cannot print to |lp: the command ended with status 1";
    for (const std::string& told : {std::string(), reason}) {
        MemoryPrinter printer;
        // The first byte already fails, so text itself throws, without waiting for finish.
        printer.failFrom = 0;
        printer.failureReason = told;
        int column = 0;
        try {
            PrinterOutput out(printer, column);
            out.text("x");
            ADD_FAILURE() << "no failure";
        } catch (const platform::RunFailure& failure) {
            EXPECT_EQ(failure.what(), told.empty() ? "the printer is out of paper" : told);
        }
    }
}

} // namespace
