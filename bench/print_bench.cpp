// How long the total listing of a full book of 500 names takes, every field of every name full,
// printed to the in-memory printer. The record file is read from the disk as in use.
#include "bench_book.hpp"
#include "kit/program.hpp"
#include "platform/memory_platform.hpp"
#include "print/print_runs.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

void BM_TotalListingInMemory(benchmark::State& state) {
    // Every field as wide as it goes: the longest lines, the anniversary on its own.
    const BenchBook book([](int n) {
        store::AddressRecord record;
        for (int i = 0; i < store::kFieldCount; ++i)
            record.setField(i, std::string(static_cast<std::size_t>(store::fieldWidth(i)),
                                           static_cast<char>('a' + (n + i) % 26)));
        return record;
    });
    platform::MemoryPlatform machine;
    kit::Program program(machine.platform, book.dir());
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
