#include "store/user_data.hpp"

#include "platform/run_failure.hpp"
#include "store/address_record.hpp"
#include "store/commit.hpp"
#include "store/file_io.hpp"
#include "store/value_reader.hpp"

#include <algorithm>

namespace store {

using platform::RunFailure;

namespace {

template <typename T> T need(std::optional<T> value, const char* what) {
    if (!value) throw RunFailure(std::string(kUserDataFile) + " is damaged or short: " + what);
    return *value;
}

// The format has no escape for a double quote: one inside a text would end it early and shift
// every value after it, so it is written as an apostrophe.
std::string quotedText(std::string_view text) {
    std::string out = "\"";
    out += text;
    std::replace(out.begin() + 1, out.end(), '"', '\'');
    return out + "\"";
}

} // namespace

UserData parseUserData(std::string_view bytes) {
    ValueReader in(bytes);
    UserData data;
    data.lastUseDate = need(in.readText(), "last date of use");
    data.recordCount = need(in.readNumber(), "count of names");
    data.sortedCount = need(in.readNumber(), "count of sorted names");
    // Counts beyond the book's 500 records could only come from a damaged file.
    if (data.recordCount < 0 || data.recordCount > kMaxRecords || data.sortedCount < 0 ||
        data.sortedCount > kMaxRecords)
        throw RunFailure(std::string(kUserDataFile) + " holds a count of names out of range");
    data.memo = need(in.readText(), "memo");
    for (auto& colour : data.colours.numbers)
        colour = need(in.readNumber(), "colour numbers");
    data.labelGap = in.atEnd() ? 0 : need(in.readNumber(), "label gap");
    if (data.labelGap == 0) data.labelGap = 5;
    return data;
}

std::string formatUserData(const UserData& data, std::string_view today) {
    std::string out = quotedText(today);
    const auto number = [&out](int n) { out += "," + std::to_string(n); };
    number(data.recordCount);
    number(data.sortedCount);
    out += "," + quotedText(data.memo);
    for (auto colour : data.colours.numbers)
        number(colour);
    number(data.labelGap);
    return out + "\r\n";
}

UserData loadUserData(const std::filesystem::path& dir) {
    return parseUserData(readWholeFile(dir / kUserDataFile));
}

void saveUserData(const std::filesystem::path& dir, const UserData& data, std::string_view today) {
    replaceFile(dir / kUserDataFile, formatUserData(data, today));
}

} // namespace store
