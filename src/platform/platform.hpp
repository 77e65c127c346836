#pragma once

#include "platform/key.hpp"

#include <chrono>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace platform {

constexpr int kRows = 25;
constexpr int kColumns = 80;

// A PC text attribute: foreground 0-31 (16-31 blink), background 0-15 (low three bits shown).
struct Attr {
    std::uint8_t fg = 7;
    std::uint8_t bg = 0;
    friend constexpr bool operator==(Attr, Attr) = default;
};

// The 80x25 text screen. Rows and columns count from 1; text is code page 437 bytes.
class Console {
public:
    virtual ~Console() = default;
    // Text outside columns 1 to 80 is cut off (a long text read from a damaged file may be
    // centred to start left of the screen); the screen never wraps or scrolls.
    virtual void put(int row, int col, std::string_view cp437, Attr attr) = 0;
    virtual void clear(Attr attr) = 0;
    virtual unsigned char charAt(int row, int col) const = 0;
    virtual Attr attrAt(int row, int col) const = 0;
    // Shows what has been written.
    virtual void flush() = 0;
    // Whether the last flush is a while ago: long work that would draw a lot draws only then, and
    // flushes.
    virtual bool flushDue() const = 0;
};

class Keyboard {
public:
    virtual ~Keyboard() = default;
    // The signal that asked the program to end (SIGTERM, SIGHUP when the window closed, SIGINT,
    // SIGQUIT), kLeaveAsked, or 0. Once set it stays set.
    virtual int closeSignal() = 0;
    virtual bool keyWaiting() = 0;
    // Blocks until a key is waiting or the timeout passes; returns keyWaiting().
    virtual bool awaitKey(std::chrono::milliseconds timeout) = 0;
    // Reads one key; blocks if none is waiting.
    virtual Key readKey() = 0;
    // Reads every key typed so far, without waiting, and tells whether Esc was among them: while
    // the program prints, Esc is the only key that means anything. An Esc that could still
    // begin a longer key counts as Esc.
    virtual bool escapeTyped() = 0;
};

// The close "signal" of Q pressed at a window too small to show a screen: the program ends as
// on a signal, saving what the open screen holds, but as the user asked, with status 0.
constexpr int kLeaveAsked = -1;

// Thrown by the key wait once the program is asked to end: each screen that holds what the user
// did saves it as the key that ends that screen would, and the program ends.
struct CloseRequested : std::exception {
    explicit CloseRequested(int signal) : signal(signal) {}
    const char* what() const noexcept override { return "asked to end by a signal"; }
    int signal;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::string today() = 0;     // "MM-DD-YYYY"
    virtual std::string timeOfDay() = 0; // "HH:MM:SS", 24-hour
    // How long until the minute shown changes: a clock that shows minutes sleeps so long.
    virtual std::chrono::milliseconds untilNextMinute();
};

// What the printer reports. Anything but ready stops the printout; stopped: the user stopped
// it, or the program was asked to end (PrintWatch).
enum class PrinterStatus { ready, timedOut, ioError, outOfPaper, stopped };

// What a printer hears while a job waits on its destination: the program can show that it
// prints and keep its clock, and the user can stop the job.
class PrintWatch {
public:
    virtual ~PrintWatch() = default;
    // Called at least every kPrintWatchPass while the job waits: `destination` as the port
    // names it, `waited` since the job began. False stops the job.
    virtual bool goOn(std::string_view destination, std::chrono::milliseconds waited) = 0;
};

constexpr std::chrono::milliseconds kPrintWatchPass{100};

// The printer, one byte at a time. A job is one printout (a run, one F-key print): bytes sent
// between beginJob and endJob are printed together.
class PrinterPort {
public:
    virtual ~PrinterPort() = default;
    virtual PrinterStatus beginJob() = 0;
    virtual PrinterStatus send(unsigned char byte) = 0;
    virtual PrinterStatus endJob() = 0;
    // Who hears of the waits of the jobs from now on; none when null.
    virtual void watch(PrintWatch* watch) = 0;
    // Why the job failed, for the user to read: the destination and the cause (a command's exit
    // status and last words, the system's reason, the port's status). Empty while the job goes
    // well, or when the port cannot tell.
    virtual std::string lastFailure() const = 0;
    // The same in one short line: the destination and the words that say most.
    virtual std::string lastFailureLine() const { return lastFailure(); }
};

class Disk {
public:
    virtual ~Disk() = default;
    // Free bytes of the file system that holds the book; a RunFailure when it cannot be told.
    virtual std::uint64_t freeBytes() = 0;
};

// The machine as the program sees it. Only the two backends build one: the terminal
// (TerminalPlatform) and the in-memory machine of the tests (MemoryPlatform).
class Platform {
public:
    Console& console;
    Keyboard& keyboard;
    Clock& clock;
    PrinterPort& printer;
    // Where labels go: a printer of their own, or `printer`.
    PrinterPort& labelPrinter;
    Disk& disk;

private:
    Platform(Console& console, Keyboard& keyboard, Clock& clock, PrinterPort& printer,
             PrinterPort& labelPrinter, Disk& disk)
        : console(console), keyboard(keyboard), clock(clock), printer(printer),
          labelPrinter(labelPrinter), disk(disk) {}
    friend struct MemoryPlatform;
    friend class TerminalPlatform;
};

} // namespace platform
