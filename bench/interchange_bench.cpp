// How long the interchange commands take on a full book: 498 names written as vCards and as CSV and
// read back, and an import of 498 names into a new book (fitting, the duplicate check, writing the
// records, filing them and the save).
#include "interchange/csv.hpp"
#include "interchange/export_book.hpp"
#include "interchange/import_plan.hpp"
#include "interchange/vcard.hpp"
#include "store/new_book.hpp"
#include "store/sort_index.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <stdexcept>

namespace {

// 498 names with every field filled, in random order.
std::vector<store::AddressRecord> fullBook() {
    // The fixed seed gives each run of the same build the same names, so its timings can be
    // compared.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> letter('a', 'z');
    std::vector<store::AddressRecord> records(store::kMaxRecords - store::kReservedRecords);
    for (auto& r : records) {
        for (int i = 0; i < store::kFieldCount; ++i) {
            std::string text(static_cast<std::size_t>(store::fieldWidth(i)), ' ');
            for (char& c : text)
                c = static_cast<char>(letter(random));
            // Moves the first letter from the lower-case range to the capitals: 'c' - 'a' + 'A' is
            // 'C'.
            text[0] = static_cast<char>(text[0] - 'a' + 'A');
            r.setField(i, text);
        }
        // These three replace random letters set by the loop above, so they must come after it.
        r.setField(store::Field::home_area, "613");
        r.setField(store::Field::home_phone, "555-0142");
        r.setField(store::Field::birthday, "Jun 1");
    }
    return records;
}

std::string cards(const std::vector<store::AddressRecord>& records) {
    std::string text;
    for (const auto& r : records)
        text += interchange::formatVcard(r);
    return text;
}

void writeVcards(benchmark::State& state) {
    const auto records = fullBook();
    for (auto _ : state)
        benchmark::DoNotOptimize(cards(records));
}
BENCHMARK(writeVcards)->Unit(benchmark::kMillisecond);

void readVcards(benchmark::State& state) {
    // The text is made before the loop, so the time is that of reading alone.
    const std::string text = cards(fullBook());
    for (auto _ : state)
        benchmark::DoNotOptimize(interchange::readVcardFile(text));
}
BENCHMARK(readVcards)->Unit(benchmark::kMillisecond);

std::string table(const std::vector<store::AddressRecord>& records) {
    // The header comes once, ahead of the rows, and readCsv passes this same text back to the
    // reader.
    std::string text = interchange::csvHeader();
    for (const auto& r : records)
        text += interchange::formatCsvRow(r);
    return text;
}

void writeCsv(benchmark::State& state) {
    const auto records = fullBook();
    for (auto _ : state)
        benchmark::DoNotOptimize(table(records));
}
BENCHMARK(writeCsv)->Unit(benchmark::kMillisecond);

void readCsv(benchmark::State& state) {
    const std::string text = table(fullBook());
    for (auto _ : state)
        benchmark::DoNotOptimize(interchange::readCsvFile(text));
}
BENCHMARK(readCsv)->Unit(benchmark::kMillisecond);

void importIntoANewBook(benchmark::State& state) {
    // Parsed once, outside the loop: each pass plans from the same names, and the time leaves out
    // reading the cards.
    const auto file = interchange::readVcardFile(cards(fullBook()));
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kardello-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    const std::filesystem::path dir = pattern;
    for (auto _ : state) {
        // The 498 names fill a book, so each pass needs a new one. Without this the second pass
        // would meet the names of the first. Removing and writing the files is kept out of the
        // time.
        state.PauseTiming();
        for (auto name : {store::kRecordFile, store::kSortIndexFile, store::kUserDataFile})
            std::filesystem::remove(dir / name);
        store::writeNewBook(dir, "12-22-2026");
        state.ResumeTiming();
        // Opening and loading the book fall inside the timed part, so the result includes them
        // along with the plan and the adding.
        store::Book book(dir);
        book.load();
        interchange::addNames(book, interchange::planImport(book.readRecords(), file),
                              "12-22-2026");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(importIntoANewBook)->Unit(benchmark::kMillisecond);

} // namespace
