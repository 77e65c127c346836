#pragma once

#include "platform/platform.hpp"

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace platform {

// The printer as the environment names it in KARDELLO_PRINTER:
// - unset or empty: the file printout.txt in the book's directory, never through a symbolic link
//   (one planted there could lead the printout into a start-up file), made with the record
//   file's permissions, so that a private book prints privately;
// - "|command": each job is piped through /bin/sh -c command (such as "|lp -d labels"); the
//   command's exit status is the job's end. The line ends after a job's last form feed are held
//   back, so that a spooler does not start one more, empty sheet for them;
// - anything else: a file or device path, each job appended. A parallel port (a character device
//   that answers LPGETSTATUS) is asked for its condition before the job and when a write fails.
// A destination that is one of the book's files (*.kdl in its directory) is refused.
// Code page 437 characters 128-255 reach a file or a command as UTF-8 and a device as they are;
// every other byte, control codes included, goes through unchanged. Any failure ends the job at
// once and is the status of that and every later call until endJob.
class SystemPrinter final : public PrinterPort {
public:
    SystemPrinter(std::filesystem::path bookDir, const char* destination);
    // Ends a job that was left open.
    ~SystemPrinter() override;
    SystemPrinter(const SystemPrinter&) = delete;
    SystemPrinter& operator=(const SystemPrinter&) = delete;

    // A job left open (a printout that stopped half-way) is ended first, as endJob would.
    PrinterStatus beginJob() override;
    PrinterStatus send(unsigned char byte) override;
    PrinterStatus endJob() override;

private:
    PrinterStatus openPath();
    PrinterStatus startCommand();
    PrinterStatus flushBuffer();
    PrinterStatus fail(PrinterStatus status);
    // Closes the destination and waits for the command; a failure if either reports one.
    PrinterStatus release();

    std::filesystem::path bookDir_;
    std::filesystem::path path_;
    bool ownFile_ = false; // printout.txt in the book's directory
    bool piped_ = false;   // the destination is a command
    std::string command_;
    bool jobOpen_ = false;
    PrinterStatus status_ = PrinterStatus::ready;
    int fd_ = -1;
    pid_t child_ = -1;
    bool port_ = false;     // answers LPGETSTATUS
    bool rawBytes_ = false; // a device: code page 437 as it is
    std::string buffer_;
    bool afterFormFeed_ = false; // only line ends since the last form feed (commands only)
    std::string heldLineEnds_;
};

// The printer condition of a parallel port's LPGETSTATUS bits: paper out is outOfPaper, not
// selected (off line) is timedOut, the error line is ioError; busy and acknowledge are no failure.
PrinterStatus portCondition(int lpStatus);

} // namespace platform
