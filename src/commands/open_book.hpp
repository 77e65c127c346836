#pragma once

#include "store/book.hpp"
#include "store/book_lock.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace commands {

// Why the book in `dir` cannot be worked on, or "": there is no book (`noBookHint` says what to
// do), or one of its files is missing.
std::string bookProblem(const std::filesystem::path& dir, std::string_view noBookHint);

// Loads the book to change it, under its lock (a store::BookInUse when another program holds it),
// or for a dry run without: that changes nothing, so it neither waits for the book nor completes
// a save.
void loadToChange(store::Book& book, std::optional<store::BookLock>& lock, bool dryRun);

} // namespace commands
