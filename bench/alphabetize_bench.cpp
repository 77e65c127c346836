// How long a redo of the alphabetical order takes on a full book of 500 names, with the progress
// screen drawn into memory and through the real terminal backend.
#include "bench_book.hpp"
#include "kit/program.hpp"
#include "kit/progress_screen.hpp"
#include "platform/memory_platform.hpp"
#include "platform/terminal.hpp"
#include "store/commit.hpp"
#include "store/file_io.hpp"
#include "store/sort_index.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <pty.h>
#include <random>
#include <thread>
#include <unistd.h>

namespace {

enum class Entry { shuffled, worstCase };

// 498 names after the two reserved records. Shuffled: initials spread over A-Z. Worst case: one
// initial, entered in ascending order, so every filing scans every name filed before it.
std::vector<std::string> familyNames(Entry entry) {
    std::mt19937 random(42);
    std::vector<std::string> families;
    for (int i = 0; i < store::kMaxRecords - store::kReservedRecords; ++i) {
        std::string family(1, entry == Entry::worstCase ? 'M'
                                                        : static_cast<char>('A' + random() % 26));
        for (int n = 4 + static_cast<int>(random() % 8); n > 0; --n)
            family += static_cast<char>('a' + random() % 26);
        families.push_back(family);
    }
    if (entry == Entry::worstCase) std::sort(families.begin(), families.end());
    return families;
}

// The order a redo must give, worked out apart from the filing: a stable sort of the sort keys,
// each bucket starting at its first name.
std::string expectedOrder(store::Book& book) {
    const auto records = book.records().readAll();
    std::vector<int> order;
    for (int r = store::kFirstNamePosition; r <= book.user().recordCount; ++r)
        order.push_back(r);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return store::sortKey(records[a - 1]) < store::sortKey(records[b - 1]);
    });
    store::SortIndex index;
    store::placeReservedRecords(index);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int p = store::kFirstNamePosition + static_cast<int>(i);
        index.position[p] = static_cast<std::int16_t>(order[i]);
        auto& start = index.letterStart[store::letterBucket(store::sortKey(records[order[i] - 1]))];
        if (start == 0) start = static_cast<std::int16_t>(p);
    }
    return store::formatSortIndex(index, book.user().recordCount);
}

// What the progress screen shows at the end of a redo of the worst case: the last name filed,
// and the name before it, the last it was compared with.
bool showsTheLastNames(platform::Console& console, store::Book& book) {
    const auto records = book.records().readAll();
    const auto shown = [&](int row, int r) {
        const auto family = records[r - 1].field(store::Field::family_name);
        for (std::size_t i = 0; i < family.size(); ++i)
            if (console.charAt(row, kit::ProgressScreen::kNameColumn + 1 + static_cast<int>(i)) !=
                static_cast<unsigned char>(family[i]))
                return false;
        return true;
    };
    return shown(kit::ProgressScreen::kFilingRow, book.user().recordCount) &&
           shown(kit::ProgressScreen::kComparingRow, book.user().recordCount - 1);
}

void redo(benchmark::State& state, platform::Platform& platform) {
    const Entry entry = static_cast<Entry>(state.range(0));
    const auto families = familyNames(entry);
    const BenchBook book([&](int n) {
        store::AddressRecord record;
        record.setField(store::Field::family_name,
                        families[static_cast<std::size_t>(n - store::kFirstNamePosition)]);
        record.setField(store::Field::first_name, "Pat");
        return record;
    });
    kit::Program program(platform, book.dir());
    program.load();
    const std::string expected = expectedOrder(program);
    kit::ProgressScreen progress(program.screen);
    for (auto _ : state)
        program.redoAlphabeticalOrder(progress);
    state.SetLabel(entry == Entry::shuffled ? "500 names, shuffled"
                                            : "500 names, one initial, ascending");
    // Fast, and still what a redo gives: the same file, the same screen.
    if (store::readWholeFile(book.dir() / store::kSortIndexFile) != expected)
        state.SkipWithError("the redo wrote another order");
    if (entry == Entry::worstCase && !showsTheLastNames(platform.console, program))
        state.SkipWithError("the progress screen does not show the last names filed");
}

void BM_RedoInMemory(benchmark::State& state) {
    platform::MemoryPlatform machine;
    machine.console.recordPuts = false;
    redo(state, machine.platform);
}

// The terminal backend on these streams, which it closes when done.
void redoOnTerminal(benchmark::State& state, std::FILE* out, std::FILE* in) {
    {
        platform::BookFolder book;
        book.dir = std::filesystem::temp_directory_path();
        platform::TerminalPlatform terminal(out, in, book);
        redo(state, terminal.platform());
    }
    std::fclose(out);
    std::fclose(in);
}

void BM_RedoOnTerminalToDevNull(benchmark::State& state) {
    redoOnTerminal(state, std::fopen("/dev/null", "w"), std::fopen("/dev/null", "r"));
}

// A pseudo-terminal whose other end is read as fast as it is written, as a terminal emulator does.
void BM_RedoOnPseudoTerminal(benchmark::State& state) {
    int master = -1, slave = -1;
    winsize size{};
    size.ws_row = platform::kRows;
    size.ws_col = platform::kColumns;
    if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    std::atomic<long> sent{0};
    std::thread reader([master, &sent] {
        char buffer[4096];
        for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
            sent += n;
    });
    redoOnTerminal(state, ::fdopen(slave, "w"), ::fdopen(::dup(slave), "r"));
    reader.join(); // reading ends once no one holds the terminal's side open
    ::close(master);
    // What reached the terminal per redo: the progress screen is seen, but not once per comparison.
    state.counters["bytes_sent"] =
        benchmark::Counter(static_cast<double>(sent), benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(BM_RedoInMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedoOnTerminalToDevNull)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedoOnPseudoTerminal)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
