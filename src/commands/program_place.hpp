#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace commands {

// The folder of the program now running (its real file, links followed), or an empty path
// where the system does not say.
std::filesystem::path programFolder();

// What a user types to run the command `name` that sits beside the running one: the bare name
// when a folder of `searchPath` (a PATH value) is that folder, else its whole path, quoted for
// the shell where it needs it. A build tree's commands are not on PATH.
std::string commandToRun(std::string_view name, const std::filesystem::path& folder,
                         std::string_view searchPath);

// Where the manual is for a program in `folder`: installed beside it (PREFIX/bin and its
// documentation folder), else in the source tree it was built from, else where an
// installation puts it.
std::filesystem::path manualPlace(const std::filesystem::path& folder);

} // namespace commands
