#include "store/sort_index.hpp"

#include "platform/run_failure.hpp"
#include "store/commit.hpp"
#include "store/file_io.hpp"
#include "store/number_text.hpp"
#include "store/value_reader.hpp"

namespace store {

using platform::RunFailure;

int letterBucket(unsigned char first) {
    if (first >= 'a' && first <= 'z') first = static_cast<unsigned char>(first - 'a' + 'A');
    return first >= 'A' && first <= 'Z' ? first - 'A' + 1 : kBucketCount;
}

void appendSortKey(std::string& out, const AddressRecord& record) {
    const std::size_t from = out.size();
    out.append(record.field(Field::family_name)).append(record.field(Field::first_name));
    for (std::size_t i = from; i < out.size(); ++i)
        if (out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
}

std::string sortKey(const AddressRecord& record) {
    std::string key;
    // Room for both at once: the first name would make it grow.
    key.reserve(record.field(Field::family_name).size() + record.field(Field::first_name).size());
    appendSortKey(key, record);
    return key;
}

namespace {

void checkCount(int recordCount) {
    if (recordCount < 0 || recordCount > kMaxRecords)
        throw RunFailure(std::string(kSortIndexFile) + " cannot hold " +
                         std::to_string(recordCount) + " names");
}

} // namespace

SortIndex parseSortIndex(std::string_view bytes, int recordCount) {
    checkCount(recordCount);
    ValueReader in(bytes);
    SortIndex index;
    const auto next = [&in] {
        const auto n = in.readNumber();
        if (!n) throw RunFailure(std::string(kSortIndexFile) + " is damaged or short");
        return *n;
    };
    // Letter starts may hold anything: whoever uses one bounds it.
    for (int b = 1; b <= kBucketCount; ++b)
        index.letterStart[b] = next();
    // Old books may hold any number at a position: 0 (the old program's redo of a tiny book
    // writes one), read as record 1 like every number below 1, or one past the book, read as a
    // blank record. The book still opens; a redo mends the order.
    for (int p = 1; p <= recordCount; ++p)
        index.position[p] = next();
    return index;
}

std::string formatSortIndex(const SortIndex& index, int recordCount) {
    checkCount(recordCount);
    std::string out;
    // Each line written in place: a string for each of 500 lines would be two.
    out.reserve(static_cast<std::size_t>(kBucketCount + recordCount) * 8);
    const auto line = [&out](int n) {
        appendWithSignPlace(out, n);
        out += " \r\n";
    };
    for (int b = 1; b <= kBucketCount; ++b)
        line(index.letterStart[b]);
    for (int p = 1; p <= recordCount; ++p)
        line(index.position[p]);
    return out;
}

SortIndex loadSortIndex(const std::filesystem::path& dir, int recordCount) {
    return parseSortIndex(readWholeFile(dir / kSortIndexFile), recordCount);
}

void saveSortIndex(const std::filesystem::path& dir, const SortIndex& index, int recordCount) {
    replaceFile(dir / kSortIndexFile, formatSortIndex(index, recordCount));
}

} // namespace store
