#include "letter/letter_places.hpp"

#include "letter/letter_file.hpp"
#include "store/commit.hpp"
#include "store/commit_journal.hpp"
#include "store/regular_file.hpp"

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace letter {

namespace fs = std::filesystem;

namespace {

// What the letter writer lets a name be.
constexpr std::size_t kLongestName = 8;

// The names noted, one a line. A line a power loss cut short is no name: it has no line end.
std::vector<std::string> notedNames(const std::string& text) {
    std::vector<std::string> names;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1)
        if (end > start && end - start <= kLongestName)
            names.push_back(text.substr(start, end - start));
    return names;
}

std::string notes(const fs::path& dir) {
    // Far more than the names anyone types: a larger file is none of ours.
    constexpr std::uintmax_t kLargest = 64u << 10;
    std::error_code error;
    if (!fs::exists(dir / kLetterPlacesFile, error)) return {};
    return store::readRegularFile(dir / kLetterPlacesFile, kLargest);
}

void removeIfPlainFile(const fs::path& file) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(file.c_str());
}

} // namespace

void noteLetterPlace(const fs::path& dir, std::string_view name) noexcept {
    try {
        // A folder that is not there takes no letter, and so no new file.
        std::error_code error;
        if (!fs::is_directory(letterFilePath(dir, name).parent_path(), error)) return;
        std::string text = notes(dir);
        for (const std::string& noted : notedNames(text))
            if (noted == name) return;
        // A line without its end is no name, and would become one with an end: it goes.
        text.erase(text.rfind('\n') + 1);
        store::replaceOwnFile(dir / kLetterPlacesFile, text + std::string(name) + "\n", dir);
    } catch (...) {
        // The save goes on; only a kill during it would leave its new file behind.
    }
}

void removeLetterTemporaries(const fs::path& dir) noexcept {
    try {
        removeIfPlainFile(store::temporaryFor(dir / kLetterPlacesFile));
        for (const std::string& name : notedNames(notes(dir)))
            removeIfPlainFile(store::temporaryFor(letterFilePath(dir, name)));
    } catch (...) {
        // Left for the next start: a stray hidden file harms no letter.
    }
}

} // namespace letter
