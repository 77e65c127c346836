/*
 * Converts between free-length texts and the blank-padded fields of a record; padding added on
 * writing is trimmed again on reading.
 */
#include "store/address_record.hpp"

#include <algorithm>

namespace store {

// Overlong text is cut without notice; "K1A" in an 11-wide field gets 8 blanks, which also wipe a
// longer old value.
void AddressRecord::setField(int i, std::string_view text) {
    const FieldSpec spec = kFieldSpecs[i];
    const std::size_t n = std::min<std::size_t>(text.size(), spec.width);
    char* start = bytes.data() + spec.offset;
    std::copy_n(text.data(), n, start);
    std::fill(start + n, start + spec.width, ' ');
}

std::string trimTrailingBlanks(std::string_view text) {
    const auto end = text.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view{}
                                                     : text.substr(0, end + 1));
}

WorkingRecord trimmedFields(const AddressRecord& record) {
    WorkingRecord working;
    for (int i = 0; i < kFieldCount; ++i)
        working[i] = trimTrailingBlanks(record.field(i));
    return working;
}

} // namespace store
