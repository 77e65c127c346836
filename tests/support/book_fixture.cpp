/*
 * Builds throwaway book directories for tests and reads back what a program left in them.
 * writeBook starts from the files of a new book, adds the names' bytes to the record file, then
 * saves an index and user data that agree with those records. It works on the files written just
 * before, so its steps cannot be reordered.
 */
#include "support/book_fixture.hpp"

#include "store/new_book.hpp"
#include "store/sort_index.hpp"
#include "store/user_data.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

namespace testing_support {

TempDir::TempDir() {
    // mkdtemp replaces the six X's in place, so the pattern must be a writable string, and it
    // holds the real directory name afterwards.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kardello-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // With an error code, a removal that fails does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

void writeFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> entries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no set order; sorting lets a test compare the list directly.
    std::sort(names.begin(), names.end());
    return names;
}

unsigned modeOf(const std::filesystem::path& file) {
    struct stat st {};
    ::stat(file.c_str(), &st);
    return st.st_mode & 07777;
}

store::AddressRecord
makeRecord(std::initializer_list<std::pair<store::Field, std::string_view>> fields) {
    store::AddressRecord record;
    for (const auto& [field, text] : fields)
        record.setField(field, text);
    return record;
}

void writeBook(const std::filesystem::path& dir, const std::vector<store::AddressRecord>& names) {
    store::writeNewBook(dir, "01-01-1990");
    std::string records = readFile(dir / store::kRecordFile);
    for (const auto& r : names)
        records.append(r.bytes.begin(), r.bytes.end());
    writeFile(dir / store::kRecordFile, records);

    const int count = store::kReservedRecords + static_cast<int>(names.size());
    std::vector<int> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    // A stable sort leaves names with equal keys in record order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return store::sortKey(names[a]) < store::sortKey(names[b]);
    });
    store::SortIndex index;
    store::placeReservedRecords(index);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int position = store::kFirstNamePosition + static_cast<int>(i);
        // Names Young, Baker give order {1, 0}: position 3 holds record 4 and position 4 holds
        // record 3.
        index.position[position] = static_cast<std::int16_t>(store::kFirstNamePosition + order[i]);
        const int bucket = store::letterBucket(names[order[i]].field(store::Field::family_name));
        // Zero means no start yet; positions begin at 3, and going upward the first name of a
        // bucket sets it.
        if (index.letterStart[bucket] == 0)
            index.letterStart[bucket] = static_cast<std::int16_t>(position);
    }
    store::saveSortIndex(dir, index, count);

    store::UserData user = store::parseUserData(readFile(dir / store::kUserDataFile));
    user.recordCount = static_cast<std::int16_t>(count);
    user.sortedCount = static_cast<std::int16_t>(count);
    store::saveUserData(dir, user, "01-01-1990");
}

} // namespace testing_support
