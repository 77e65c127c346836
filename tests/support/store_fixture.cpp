#include "support/store_fixture.hpp"

#include "shell/start_up.hpp"
#include "store/progress_screen.hpp"
#include "store/user_data.hpp"

namespace testing_support {

void ScanLog::put(int row, int col, std::string_view cp437, platform::Attr attr) {
    if (row == store::ProgressScreen::kComparingRow && col == store::ProgressScreen::kNameColumn)
        compared.push_back(store::trimTrailingBlanks(cp437.substr(1)));
    screen_.put(row, col, cp437, attr);
}

void WatchedBook::write(const std::vector<store::AddressRecord>& names) {
    writeBook(dir.path(), names);
    shell::loadBook(program);
}

void appendNames(shell::Program& program, const std::vector<store::AddressRecord>& names) {
    program.index.lastFiledRecord = program.user.recordCount;
    for (const auto& name : names) {
        program.records.buffer = name;
        program.records.writeRecord(++program.user.recordCount);
    }
}

std::vector<int> filedOrder(const shell::Program& program) {
    std::vector<int> order;
    for (int p = 3; p <= program.user.sortedCount; ++p)
        order.push_back(program.index.position[p]);
    return order;
}

std::string startsText(const store::SortIndex& index) {
    std::string text;
    for (int b = 1; b <= store::kBucketCount; ++b) {
        if (index.letterStart[b] == 0) continue;
        if (!text.empty()) text += ' ';
        text += b == store::kBucketCount ? '#' : static_cast<char>('A' + b - 1);
        text += "=" + std::to_string(index.letterStart[b]);
    }
    return text;
}

} // namespace testing_support
