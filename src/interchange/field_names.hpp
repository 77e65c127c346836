#pragma once

#include "store/address_record.hpp"

#include <array>
#include <optional>
#include <string_view>

namespace interchange {

// The record's field names, as the CSV header and the import's notes give them.
constexpr std::array<std::string_view, store::kFieldCount> kFieldNames = {
    "title",      "first_name", "family_name", "spouse",   "po_box",      "street_no",
    "street",     "town",       "province",    "country",  "postal_code", "home_area",
    "home_phone", "work_area",  "work_phone",  "birthday", "anniversary", "note"};

constexpr std::string_view fieldName(store::Field f) {
    return kFieldNames[store::fieldNumber(f)];
}

} // namespace interchange
