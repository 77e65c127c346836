#pragma once

#include "platform/cells.hpp"
#include "platform/platform.hpp"

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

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
    void flush() override {}
    void flushIfDue() override {}

    // Columns from..to of a row, as code page 437 bytes.
    std::string rowText(int row, int from = 1, int to = kColumns) const;
    Attr attrAt(int row, int col) const;
    // Whole screen, one line per row, for failure messages.
    std::string dump() const;

    int puts = 0; // calls of put, to see how much a screen rewrites

private:
    Cells cells_{};
};

class MemoryKeyboard final : public Keyboard {
public:
    bool keyWaiting() override { return !queue_.empty() && queue_.front().key.has_value(); }
    bool awaitKey(std::chrono::milliseconds) override;
    Key readKey() override;

    // Keys pressed or typed are waiting at once, as if typed ahead.
    void press(Key k) { queue_.push_back({k, {}}); }
    void type(std::string_view text);
    // The keys after a pause arrive only once the program waits for a key; `meanwhile` runs then,
    // as what the user does before answering.
    void pause(std::function<void()> meanwhile = {}) {
        queue_.push_back({std::nullopt, std::move(meanwhile)});
    }
    std::size_t pending() const { return queue_.size(); }

private:
    struct Entry {
        std::optional<Key> key; // none: a pause
        std::function<void()> meanwhile;
    };
    void endPause();
    std::deque<Entry> queue_;
};

class MemoryClock final : public Clock {
public:
    std::string today() override { return date; }
    std::string timeOfDay() override { return time; }

    std::string date = "01-05-1990";
    std::string time = "13:05:00";
};

// Everything a test needs in one object.
struct MemoryPlatform {
    MemoryConsole console;
    MemoryKeyboard keyboard;
    MemoryClock clock;
    Platform platform{console, keyboard, clock};

    operator Platform&() { return platform; }
};

} // namespace platform
