// kardello-dates beside kardello-export on the same full book: both read the book's files and go
// through every name; the list of dates should cost no more than the export.
#include "bench_book.hpp"
#include "dates/coming_dates.hpp"
#include "interchange/export_book.hpp"
#include "store/book.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using namespace std::chrono;

// 498 names with every field filled; birthdays and anniversaries in every form the book holds,
// some with a year, some no date at all.
const BenchBook& datedBook() {
    static const BenchBook book([](int n) {
        store::AddressRecord record;
        for (int i = 0; i < store::kFieldCount; ++i)
            record.setField(i, std::string(static_cast<std::size_t>(store::fieldWidth(i)),
                                           static_cast<char>('a' + (n + i) % 26)));
        const int month = 1 + n % 12, day = 1 + n % 28;
        const std::string forms[] = {"Jun " + std::to_string(day), std::to_string(day) + " Jan",
                                     std::to_string(month) + "/" + std::to_string(day),
                                     "Sep " + std::to_string(day) + " 1970", "ask Bob"};
        record.setField(store::Field::birthday, forms[n % 5]);
        record.setField(store::Field::anniversary, forms[(n + 2) % 5]);
        return record;
    });
    return book;
}

void comingDatesOfAFullBook(benchmark::State& state) {
    store::Book book(datedBook().dir());
    book.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            dates::comingDates(book.readRecords(), book.index(), 2026y / December / 24, 14));
}
BENCHMARK(comingDatesOfAFullBook)->Unit(benchmark::kMillisecond);

void exportOfTheSameBook(benchmark::State& state) {
    store::Book book(datedBook().dir());
    book.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(interchange::exportBook(book, {}));
}
BENCHMARK(exportOfTheSameBook)->Unit(benchmark::kMillisecond);

} // namespace
