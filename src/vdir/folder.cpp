/*
 * Lists a folder once, splitting its entries into the names that end in .vcf and the rest, and
 * hands back a function that reads one card when asked, so listing opens no card.
 */
#include "vdir/folder.hpp"

#include "platform/run_failure.hpp"
#include "store/regular_file.hpp"

#include <algorithm>

namespace vdir {

Folder readFolder(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    Folder folder;
    std::error_code error;
    fs::directory_iterator entries(dir, error);
    if (error)
        throw platform::RunFailure("cannot read the folder " + dir.string() + ": " +
                                   error.message());
    for (const fs::directory_entry& entry : entries) {
        std::string name = entry.path().filename().string();
        // Case counts: a.vcf is a card, a.VCF goes to the others.
        if (name.ends_with(".vcf")) {
            folder.cards.push_back({std::move(name), entry.is_symlink(error)});
        } else {
            folder.others.insert(std::move(name));
        }
    }
    folder.cards.shrink_to_fit(); // a folder of many cards is held while they are read
    // Directory iteration has no specified order; sorting by name gives a repeatable one.
    std::sort(folder.cards.begin(), folder.cards.end(),
              [](const FolderCard& a, const FolderCard& b) { return a.file < b.file; });
    // Captures dir by value, as the function outlives this call.
    folder.read = [dir](const std::string& file) {
        return store::readRegularFile(dir / file, store::kMaxCardBytes);
    };
    return folder;
}

} // namespace vdir
