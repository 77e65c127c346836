#pragma once

#include "platform/book_folder.hpp"
#include "platform/platform.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace platform {

// The printer as the environment names it in KARDELLO_PRINTER:
// - unset or empty: the file printout.txt in the book's directory, never through a symbolic link
//   (one planted there could lead the printout into a start-up file), made with the permissions
//   the book gives (its record file's, so that a private book prints privately);
// - "|command": each job is piped through /bin/sh -c command (such as "|lp -d labels"). A job is
//   delivered only when the command has read every byte of it and exited with status 0. Its
//   output is thrown away; the last lines of its standard error are kept for the reason of a
//   failure. The line ends after a job's last form feed are held back, so that a spooler does
//   not start one more, empty sheet for them;
// - anything else: a file or device path, each job appended. Only a regular file outside /dev is
//   made where there is none: a missing device is a failure, never a new file. A parallel port (a
//   character device that answers LPGETSTATUS) is asked for its condition before the job and
//   when a write fails or stalls.
// A destination that is one of the files the book names as never printed into, or that bears
// (through its links) the name of a book's file in any folder, is refused. A file that a failed
// job made is removed again. A failed job ends everything its command started.
// A job that makes no progress for the time-out (a command or device that takes no bytes, a
// command that does not end) has timed out; a command is then stopped, with SIGTERM and, if that
// does not end it, SIGKILL. Code page 437 characters 128-255 reach a file or a command as UTF-8
// and a device as they are; every other byte, control codes included, goes through unchanged.
// Any failure ends the job at once and is the status of that and every later call until endJob.
// While a job waits on its destination, its watch hears of it every kPrintWatchPass, and may stop
// it: a failure as any other, the command stopped.
class SystemPrinter final : public PrinterPort {
public:
    // The time-out in seconds as KARDELLO_PRINTER_TIMEOUT gives it.
    SystemPrinter(BookFolder book, const char* destination);
    // `timeoutSeconds`: a number above 0, such as "30" or "0.5"; null or empty for 30. Any other
    // text fails every job, saying so.
    // `setting`: the environment variable that named the destination, for the reasons.
    SystemPrinter(BookFolder book, const char* destination, const char* timeoutSeconds,
                  const char* setting = "KARDELLO_PRINTER");
    // Ends a job that was left open.
    ~SystemPrinter() override;
    SystemPrinter(const SystemPrinter&) = delete;
    SystemPrinter& operator=(const SystemPrinter&) = delete;

    // A job left open (a printout that stopped half-way) is ended first, as endJob would.
    PrinterStatus beginJob() override;
    PrinterStatus send(unsigned char byte) override;
    PrinterStatus endJob() override;
    void watch(PrintWatch* watch) override { watch_ = watch; }
    std::string lastFailure() const override { return failure_; }
    // The destination and the cause; for a command that failed, the last line it said.
    std::string lastFailureLine() const override { return failureLine_; }

private:
    using Clock = std::chrono::steady_clock;
    enum class Woken { ready, ended, timeUp, stopped };

    PrinterStatus openPath();
    PrinterStatus startCommand();
    PrinterStatus flushBuffer();
    // Waits until the destination can take `events`, the command ends, `until` passes, or the
    // watch stops the job (when `heard`); reads what the command says in the meantime.
    Woken await(short events, Clock::time_point until, bool heard = true);
    void readErrors();
    // The bytes written to the command that it has not read.
    std::uint64_t unread() const;
    PrinterStatus closePath();
    PrinterStatus waitForCommand();
    PrinterStatus commandEnded(bool wholeJob);
    PrinterStatus timedOut();
    PrinterStatus stopped();
    PrinterStatus writeFailed(int error);
    // The condition a parallel port reports, as a failure; ready for any other destination.
    PrinterStatus portFailure();
    // " (port status 0xNN)" for a parallel port.
    std::string portStatus() const;
    // Ends the command's process group, all it started, even after the command itself has
    // ended: SIGTERM, a moment, SIGKILL; then reaps the command.
    void stopCommand();
    void reap();
    // The lines of the command's standard error that say something, the last ones kept.
    std::vector<std::string_view> saidLines() const;
    std::string commandSaid() const;
    // Records the failure, closes the destination and stops a command still running. `inShort`:
    // what says it best for the line on the screen, when not `cause`.
    PrinterStatus fail(PrinterStatus status, const std::string& cause,
                       std::string_view inShort = {});
    void closeAll();

    BookFolder book_;
    std::string setting_;
    std::string destination_; // as KARDELLO_PRINTER names it, or the path of printout.txt
    std::filesystem::path path_;
    bool ownFile_ = false; // printout.txt in the book's directory
    bool piped_ = false;   // the destination is a command
    std::string command_;
    std::chrono::milliseconds timeout_{};
    std::string timeoutText_;    // "30 seconds"
    std::string timeoutProblem_; // why the time-out setting is refused
    bool jobOpen_ = false;
    Clock::time_point jobBegan_;
    PrintWatch* watch_ = nullptr;
    PrinterStatus status_ = PrinterStatus::ready;
    std::string failure_;
    std::string failureLine_;
    int fd_ = -1; // the destination, or the command's standard input
    std::uint64_t written_ = 0;
    bool port_ = false;     // answers LPGETSTATUS
    bool rawBytes_ = false; // a device: code page 437 as it is
    std::string buffer_;
    bool afterFormFeed_ = false; // only line ends since the last form feed (commands only)
    std::string heldLineEnds_;
    struct FileId {
        dev_t device;
        ino_t inode;
    };
    std::optional<FileId> madeFile_; // the file this job made

    // The command of a job.
    pid_t child_ = -1;              // its process, until reaped
    pid_t group_ = -1;              // the process group of all it starts, until ended
    int childEnded_ = -1;           // readable once it has ended (a pidfd)
    int errors_ = -1;               // our end of its standard error
    int unreadProbe_ = -1;          // a read end of its standard input, to ask what it left unread
    std::optional<int> exitStatus_; // as waitpid gives it
    std::string errorTail_;         // the end of what it wrote on its standard error
};

// The printer condition of a parallel port's LPGETSTATUS bits: paper out is outOfPaper, not
// selected (off line) is timedOut, the error line is ioError; busy and acknowledge are no failure.
PrinterStatus portCondition(int lpStatus);

} // namespace platform
