/*
 * Plays the screen, keyboard, printer and disk in memory, so that a test can script what happens
 * and look at the result. The keyboard works through one queue of keys and pauses, and a pause
 * ends only when the program waits or reads. The printer counts bytes over all its jobs, and its
 * failure and stall settings refer to that count.
 */
#include "platform/memory_platform.hpp"

#include "platform/run_failure.hpp"

#include <cassert>

namespace platform {

void MemoryConsole::put(int row, int col, std::string_view cp437, Attr attr) {
    assert(row >= 1 && row <= kRows);
    if (recordPuts) puts.push_back({row, col, std::string(cp437)});
    placeText(col, cp437, [&](int at, unsigned char c) {
        cells_[row - 1][at - 1] = Cell{c, attr};
    });
}

void MemoryConsole::clear(Attr attr) {
    for (auto& row : cells_)
        row.fill(Cell{' ', attr});
}

unsigned char MemoryConsole::charAt(int row, int col) const {
    return cells_[row - 1][col - 1].ch;
}

std::string MemoryConsole::rowText(int row, int from, int to) const {
    std::string text;
    for (int col = from; col <= to; ++col)
        text += static_cast<char>(cells_[row - 1][col - 1].ch);
    return text;
}

Attr MemoryConsole::attrAt(int row, int col) const {
    return cells_[row - 1][col - 1].attr;
}

std::string MemoryConsole::dump() const {
    std::string text;
    for (int row = 1; row <= kRows; ++row)
        text += rowText(row) + "\n";
    return text;
}

void MemoryKeyboard::endPause() {
    // Taken out and popped before it runs, so that `meanwhile` finds the queue at the next entry
    // and can add or read keys itself.
    const auto meanwhile = std::move(queue_.front().meanwhile);
    if (queue_.front().signal != 0) closeSignal_ = queue_.front().signal;
    queue_.pop_front();
    if (meanwhile) meanwhile();
}

bool MemoryKeyboard::awaitKey(std::chrono::milliseconds timeout) {
    lastWait = timeout;
    // Ends one pause at most, so two in a row make the first call return false, like a timeout. No
    // real time passes.
    if (!queue_.empty() && !queue_.front().key) endPause();
    // A closed window is for the program to see; keys that ran out end the test.
    if (queue_.empty() && closeSignal_ == 0) throw ScriptEnded();
    return keyWaiting();
}

Key MemoryKeyboard::readKey() {
    while (!queue_.empty() && !queue_.front().key)
        endPause();
    // Unlike awaitKey, this throws even when a close signal is set.
    if (queue_.empty()) throw ScriptEnded();
    const Key k = *queue_.front().key;
    queue_.pop_front();
    return k;
}

bool MemoryKeyboard::escapeTyped() {
    bool escape = false;
    while (keyWaiting())
        escape = readKey().is(27) || escape;
    return escape;
}

void MemoryKeyboard::type(std::string_view text) {
    for (unsigned char c : text)
        press(Key::character(c));
}

PrinterStatus MemoryPrinter::beginJob() {
    // A refusal here or by the relay leaves inJob unset, and send and endJob assert it.
    if (beginStatus != PrinterStatus::ready) return beginStatus;
    if (relay != nullptr) {
        const PrinterStatus status = relay->beginJob();
        if (status != PrinterStatus::ready) return status;
    }
    inJob = true;
    stopped_ = false;
    jobStart_ = printed.size();
    return PrinterStatus::ready;
}

PrinterStatus MemoryPrinter::send(unsigned char byte) {
    assert(inJob);
    // Refused bytes are not added, so the count stays put and later sends fail too. With failFrom
    // 3, three bytes pass and the fourth fails.
    if (printed.size() >= failFrom) return failure;
    if (stopped_) return PrinterStatus::stopped;
    if (printed.size() == stallAt) {
        for (int pass = 1; pass <= stallPasses; ++pass) {
            if (duringStall) duringStall();
            // Hears the total wait so far: one pass, then two, then three.
            if (watch_ != nullptr && !watch_->goOn(destination, pass * kPrintWatchPass)) {
                stopped_ = true;
                return PrinterStatus::stopped;
            }
        }
    }
    printed += static_cast<char>(byte);
    return relay != nullptr ? relay->send(byte) : PrinterStatus::ready;
}

PrinterStatus MemoryPrinter::endJob() {
    assert(inJob);
    inJob = false;
    // Kept for stopped and failed jobs too, with the bytes taken until then.
    jobs.push_back(printed.substr(jobStart_));
    if (relay != nullptr) return relay->endJob();
    if (stopped_) return PrinterStatus::stopped;
    return endStatus;
}

void MemoryPrinter::watch(PrintWatch* watch) {
    watch_ = watch;
    // Reaches only a relay that is already set, so set the relay first.
    if (relay != nullptr) relay->watch(watch);
}

std::string MemoryPrinter::lastFailure() const {
    return relay != nullptr ? relay->lastFailure() : failureReason;
}

std::string MemoryPrinter::lastFailureLine() const {
    return relay != nullptr ? relay->lastFailureLine() : failureReason;
}

std::uint64_t MemoryDisk::freeBytes() {
    // Throws, so that a test can tell this from a full disk, which returns 0.
    if (failing) throw RunFailure("the free space of the disk cannot be told");
    return free;
}

} // namespace platform
