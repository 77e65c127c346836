#pragma once

#include <array>
#include <string>
#include <string_view>

namespace store {

constexpr int kRecordLength = 243;
constexpr int kFieldCount = 18;
constexpr int kMaxRecords = 500;

enum class Field : int {
    title,
    first_name,
    family_name,
    spouse,
    po_box,
    street_no,
    street,
    town,
    province,
    country,
    postal_code,
    home_area,
    home_phone,
    work_area,
    work_phone,
    birthday,
    anniversary,
    note
};

constexpr int fieldNumber(Field f) {
    return static_cast<int>(f);
}

struct FieldSpec {
    int offset;
    int width;
};

constexpr std::array<FieldSpec, kFieldCount> kFieldSpecs = {{
    {0, 12},
    {12, 15},
    {27, 20},
    {47, 15},
    {62, 6},
    {68, 8},
    {76, 20},
    {96, 20},
    {116, 6},
    {122, 20},
    {142, 11},
    {153, 3},
    {156, 8},
    {164, 3},
    {167, 8},
    {175, 11},
    {186, 11},
    {197, 46},
}};

static_assert(kFieldSpecs.back().offset + kFieldSpecs.back().width == kRecordLength);

constexpr int fieldWidth(int i) {
    return kFieldSpecs[i].width;
}

// One name as stored: 18 blank-padded fields, 243 bytes of code page 437.
struct AddressRecord {
    std::array<char, kRecordLength> bytes;

    AddressRecord() { bytes.fill(' '); }

    std::string_view field(int i) const {
        return {bytes.data() + kFieldSpecs[i].offset,
                static_cast<std::size_t>(kFieldSpecs[i].width)};
    }
    std::string_view field(Field f) const { return field(fieldNumber(f)); }
    // Keeps the first (width) characters of the text, blank-padded to the width.
    void setField(int i, std::string_view text);
    void setField(Field f, std::string_view text) { setField(fieldNumber(f), text); }
};

// The 18 fields as separate texts, for screens, printouts and letters: by number or by Field.
struct WorkingRecord {
    std::array<std::string, kFieldCount> texts;

    std::string& operator[](int i) { return texts[i]; }
    const std::string& operator[](int i) const { return texts[i]; }
    std::string& operator[](Field f) { return texts[fieldNumber(f)]; }
    const std::string& operator[](Field f) const { return texts[fieldNumber(f)]; }
    auto begin() { return texts.begin(); }
    auto end() { return texts.end(); }
    auto begin() const { return texts.begin(); }
    auto end() const { return texts.end(); }
};

// Removes trailing blanks (character 32 only).
std::string trimTrailingBlanks(std::string_view text);

// The fields of a record as separate texts, each trimmed of its trailing blanks: what the screens,
// the printouts and the exports work on.
WorkingRecord trimmedFields(const AddressRecord& record);

} // namespace store
