#pragma once

#include "store/book.hpp"
#include "vdir/sync_plan.hpp"

#include <filesystem>
#include <string_view>

namespace vdir {

// Writes what the plan says into the folder and the book, which must be loaded under its lock as
// the plan was made from it: the folder's files, then the book's changed and new names, their count
// and order and the state file as one commit. Saved on `today` when names are added.
void applySync(store::Book& book, const std::filesystem::path& folder, const SyncPlan& plan,
               std::string_view today);

} // namespace vdir
