#pragma once

#include <filesystem>
#include <string_view>

namespace store {

// Writes the three files of a new book into `dir`: the user data file dated `today`, an index
// holding the two reserved records and a record file with them. Refuses, with a RunFailure, to
// touch a directory that already holds any of the three.
void writeNewBook(const std::filesystem::path& dir, std::string_view today);

} // namespace store
