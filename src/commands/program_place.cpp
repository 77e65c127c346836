/*
 * Finds the folder of the running program and works out from it a command the user can type and
 * the path of the manual. An empty folder means the place is unknown, and both functions have a
 * fallback for it.
 */
#include "commands/program_place.hpp"

#include <system_error>

namespace commands {

namespace fs = std::filesystem;

fs::path programFolder() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self.parent_path();
}

namespace {

// Single quotes when anything in it means something to the shell.
std::string shellWord(const std::string& word) {
    if (word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                               "/._-+,:@%") == std::string::npos)
        return word;
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote
    // and opens them again: it's becomes 'it'\''s'.
    for (const char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

std::string commandToRun(std::string_view name, const fs::path& folder,
                         std::string_view searchPath) {
    if (folder.empty()) return std::string(name);
    while (true) {
        const std::size_t colon = searchPath.find(':');
        const std::string_view entry = searchPath.substr(0, colon);
        // equivalent compares the folders themselves, so another spelling or a symbolic link still
        // matches; with error passed, an entry that does not exist is no match instead of an
        // exception.
        std::error_code error;
        // An empty entry is the current folder, as the shell reads it.
        if (fs::equivalent(entry.empty() ? fs::path(".") : fs::path(entry), folder, error))
            return std::string(name);
        if (colon == std::string_view::npos) break;
        searchPath.remove_prefix(colon + 1);
    }
    return shellWord((folder / name).string());
}

fs::path manualPlace(const fs::path& folder) {
    std::error_code error;
    const fs::path installed = folder.parent_path() / KARDELLO_DOCDIR / "manual.md";
    if (!folder.empty() && fs::is_regular_file(installed, error)) return installed;
    const fs::path source = fs::path(KARDELLO_SOURCE_DOCS) / "manual.md";
    if (fs::is_regular_file(source, error)) return source;
    // The last resort is returned unchecked, so the file may not exist.
    return fs::path(KARDELLO_FULL_DOCDIR) / "manual.md";
}

} // namespace commands
