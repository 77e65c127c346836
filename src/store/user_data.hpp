#pragma once

#include "store/colour_scheme.hpp"
#include "store/reference_tables.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace store {

constexpr std::string_view kUserDataFile = "Udat.kdl";

// What the user data file keeps between runs.
struct UserData {
    std::string lastUseDate;
    std::int16_t recordCount = 0;
    std::int16_t sortedCount = 0;
    std::string memo;
    ColourScheme colours = defaultColours;
    std::int16_t labelGap = 5;

    friend bool operator==(const UserData&, const UserData&) = default;
};

// Reads the values of a whole file; a file that ends before the twelfth value, or holds a value
// that is not what its place needs, is a RunFailure.
UserData parseUserData(std::string_view bytes);
// The file's bytes for a save made on `today`.
std::string formatUserData(const UserData& data, std::string_view today);

UserData loadUserData(const std::filesystem::path& dir);
// Replaces the file whole: a failed save leaves the old file as it was.
void saveUserData(const std::filesystem::path& dir, const UserData& data, std::string_view today);

} // namespace store
