#pragma once

#include "store/address_record.hpp"

#include <array>
#include <string_view>

namespace editor {

// Where the form shows a field of the record, and the caption above it.
struct FieldPlace {
    int row;
    int column;
    int width;
    std::string_view caption;
};
extern const std::array<FieldPlace, store::kFieldCount> FieldLayout;

} // namespace editor
