#pragma once

#include "platform/memory_platform.hpp"
#include "shell/program.hpp"
#include "store/address_record.hpp"
#include "store/sort_index.hpp"
#include "support/book_fixture.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// The in-memory screen, with a log of every name the progress screen shows on its comparison row
// and of the flushes asked for: together they show where a scan began and where it stopped.
class ScanLog final : public platform::Console {
public:
    explicit ScanLog(platform::MemoryConsole& screen) : screen_(screen) {}

    void put(int row, int col, std::string_view cp437, platform::Attr attr) override;
    void clear(platform::Attr attr) override { screen_.clear(attr); }
    unsigned char charAt(int row, int col) const override { return screen_.charAt(row, col); }
    void flush() override { ++flushes; }
    void flushIfDue() override { ++flushesIfDue; }

    std::vector<std::string> compared; // trimmed family names, in the order shown
    int flushes = 0;
    int flushesIfDue = 0;

private:
    platform::MemoryConsole& screen_;
};

// A book whose screen goes through a ScanLog.
struct WatchedBook {
    TempDir dir;
    platform::MemoryPlatform machine;
    ScanLog log{machine.console};
    platform::Platform platform{log, machine.keyboard, machine.clock};
    shell::Program program{platform, dir.path()};

    // writeBook, then loads the files the way the start-up does.
    void write(const std::vector<store::AddressRecord>& names);
    std::string file(std::string_view name) const { return readFile(dir.path() / name); }
};

// Writes names as the next records and leaves them waiting to be filed, as the add-names flow does.
void appendNames(shell::Program& program, const std::vector<store::AddressRecord>& names);

// Record numbers at positions 3 to sortedCount.
std::vector<int> filedOrder(const shell::Program& program);

// The letter starts that are set, e.g. "A=3 C=5 #=4" (# for the bucket of all other initials).
std::string startsText(const store::SortIndex& index);

} // namespace testing_support
