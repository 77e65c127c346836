// How long the total listing of a full book of 500 names takes, every field of every name full,
// printed to the in-memory printer. The record file is read from the disk as in use.
#include "platform/memory_platform.hpp"
#include "print/print_runs.hpp"
#include "shell/program.hpp"
#include "store/new_book.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

// A book directory of 500 records, removed with its files.
class FullBook {
public:
    FullBook() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kardello-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        store::writeNewBook(dir_, "12-22-2026");

        store::RecordFile records(dir_ / store::kRecordFile);
        for (int n = 3; n <= store::kMaxRecords; ++n) {
            // Every field as wide as it goes: the longest lines, the anniversary on its own.
            for (int i = 0; i < store::kFieldCount; ++i)
                records.setField(i, std::string(static_cast<std::size_t>(store::fieldWidth(i)),
                                                static_cast<char>('a' + (n + i) % 26)));
            records.writeRecord(n);
        }
        store::SortIndex index;
        for (int p = 1; p <= store::kMaxRecords; ++p)
            index.position[p] = static_cast<std::int16_t>(p);
        store::saveSortIndex(dir_, index, store::kMaxRecords);
        store::UserData user = store::loadUserData(dir_);
        user.recordCount = user.sortedCount = store::kMaxRecords;
        store::saveUserData(dir_, user, "12-22-2026");
    }
    ~FullBook() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

void BM_TotalListingInMemory(benchmark::State& state) {
    const FullBook book;
    platform::MemoryPlatform machine;
    shell::Program program(machine.platform, book.dir());
    program.load();
    std::size_t printed = 0;
    for (auto _ : state) {
        machine.keyboard.press(platform::Key::character(' ')); // the key that starts it
        print::runTotalListing(program);
        printed = machine.printer.printed.size();
        machine.printer.printed.clear();
        machine.printer.jobs.clear();
        machine.console.puts.clear();
    }
    state.counters["bytes_printed"] = static_cast<double>(printed);
    state.SetLabel("500 names, every field full");
}

} // namespace

BENCHMARK(BM_TotalListingInMemory)->Unit(benchmark::kMillisecond);
