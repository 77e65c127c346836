#pragma once

#include <filesystem>
#include <string_view>

namespace letter {

// The names of the letters saved in folders other than the book's, kept in the book's folder, so
// that a start can remove the hidden new file a killed save left beside such a letter: the
// start's sweep of the book's folder does not reach there, and a folder of the user's is searched
// for no file but the ones named.
constexpr std::string_view kLetterPlacesFile = ".kardello-letters";

// Notes `name`, a letter name that holds a folder, before its first save: the note is on the disk
// before the new file is. A note that cannot be written does not stop the save.
void noteLetterPlace(const std::filesystem::path& dir, std::string_view name) noexcept;

// Removes the new files that interrupted saves left beside the letters noted in the book's folder
// `dir`, each only while it is a plain file. Run under the book's lock, before any save.
void removeLetterTemporaries(const std::filesystem::path& dir) noexcept;

} // namespace letter
