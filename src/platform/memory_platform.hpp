#pragma once

#include "platform/cells.hpp"
#include "platform/platform.hpp"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Thrown by the in-memory keyboard when a test's scripted keys have run out.
struct ScriptEnded : std::runtime_error {
    ScriptEnded() : std::runtime_error("scripted keys ran out") {}
};

class MemoryConsole final : public Console {
public:
    void put(int row, int col, std::string_view cp437, Attr attr) override;
    void clear(Attr attr) override;
    unsigned char charAt(int row, int col) const override;
    Attr attrAt(int row, int col) const override;
    void flush() override { ++flushes; }
    bool flushDue() const override {
        ++flushDueAsked;
        return flushIsDue;
    }

    // Columns from..to of a row, as code page 437 bytes.
    std::string rowText(int row, int from = 1, int to = kColumns) const;
    // Whole screen, one line per row, for failure messages.
    std::string dump() const;

    // What was written and asked for since the start (or since a test cleared them).
    struct Put {
        int row;
        int col;
        std::string text;
    };
    std::vector<Put> puts;
    bool recordPuts = true; // off for benchmarks, which measure the program, not this log
    int flushes = 0;
    mutable int flushDueAsked = 0;
    bool flushIsDue = true;

private:
    Cells cells_{};
};

class MemoryKeyboard final : public Keyboard {
public:
    int closeSignal() override { return closeSignal_; }
    bool keyWaiting() override { return !queue_.empty() && queue_.front().key.has_value(); }
    bool awaitKey(std::chrono::milliseconds) override;
    Key readKey() override;
    bool escapeTyped() override;

    // Keys pressed or typed are waiting at once, as if typed ahead.
    void press(Key k) { queue_.push_back({k, {}}); }
    void type(std::string_view text);
    // The keys after a pause arrive only once the program waits for a key; `meanwhile` runs then,
    // as what the user does before answering.
    void pause(std::function<void()> meanwhile = {}) {
        queue_.push_back({std::nullopt, std::move(meanwhile)});
    }
    // When the program waits for a key after those before, the window is closed with `signal`.
    void closeWindow(int signal) { queue_.push_back({std::nullopt, {}, signal}); }
    // The window closes now, whatever the program does.
    void closeNow(int signal) { closeSignal_ = signal; }
    std::size_t pending() const { return queue_.size(); }
    std::chrono::milliseconds lastWait{}; // the timeout of the last awaitKey

private:
    struct Entry {
        std::optional<Key> key; // none: a pause, or the window closing
        std::function<void()> meanwhile;
        int signal = 0;
    };
    void endPause();
    std::deque<Entry> queue_;
    int closeSignal_ = 0;
};

class MemoryClock final : public Clock {
public:
    std::string today() override { return date; }
    std::string timeOfDay() override { return time; }

    std::string date = "01-05-1990";
    std::string time = "13:05:00";
};

// Collects the bytes of each job; can be told to fail, as a printer that is off or out of paper,
// or hand every job on to a real printer.
class MemoryPrinter final : public PrinterPort {
public:
    PrinterStatus beginJob() override;
    PrinterStatus send(unsigned char byte) override;
    PrinterStatus endJob() override;
    void watch(PrintWatch* watch) override;
    std::string lastFailure() const override;
    std::string lastFailureLine() const override;

    std::string printed;           // every byte sent, all jobs together
    std::vector<std::string> jobs; // the bytes of each job that has ended
    bool inJob = false;
    // From the byte with this index (counted over all jobs) on, send reports failure.
    std::size_t failFrom = SIZE_MAX;
    PrinterStatus failure = PrinterStatus::outOfPaper;
    PrinterStatus beginStatus = PrinterStatus::ready;
    PrinterStatus endStatus = PrinterStatus::ready;
    std::string failureReason; // what lastFailure tells
    // When set, each job goes on to this port as well, whose answers are the answers.
    PrinterPort* relay = nullptr;
    // Before the byte with this index (over all jobs) the printer waits `stallPasses` passes of
    // kPrintWatchPass, telling its watch; `duringStall` runs before each. A watch that says stop
    // fails the job as stopped.
    std::size_t stallAt = SIZE_MAX;
    int stallPasses = 0;
    std::function<void()> duringStall;
    std::string destination = "the test printer"; // as the watch hears it

private:
    std::size_t jobStart_ = 0;
    PrintWatch* watch_ = nullptr;
    bool stopped_ = false; // by the watch, until the job ends
};

class MemoryDisk final : public Disk {
public:
    std::uint64_t freeBytes() override;

    std::uint64_t free = 100'000'000;
    bool failing = false; // the file system cannot be asked
};

// Everything a test needs in one object.
struct MemoryPlatform {
    MemoryConsole console;
    MemoryKeyboard keyboard;
    MemoryClock clock;
    MemoryPrinter printer;
    MemoryPrinter labelPrinter;
    MemoryDisk disk;
    // One printer for everything, as when no printer for labels is set.
    Platform platform{console, keyboard, clock, printer, printer, disk};
    // Labels on labelPrinter, the rest on printer.
    Platform withLabelPrinter{console, keyboard, clock, printer, labelPrinter, disk};

    operator Platform&() { return platform; }
};

} // namespace platform
