/*
 * Lists a folder once and splits its entries by name: those ending in .vcf are read whole as
 * cards, the rest are kept as names only. A card that cannot be read stays in the list with its
 * problem, so one bad file does not stop the others.
 */
#include "vdir/folder.hpp"

#include "platform/run_failure.hpp"
#include "store/regular_file.hpp"

#include <algorithm>
#include <utility>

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
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(".vcf")) {
            folder.others.insert(name);
            continue;
        }
        FolderCard card{name, {}, entry.is_symlink(error), {}};
        try {
            card.text = store::readRegularFile(entry.path(), store::kMaxCardBytes);
        } catch (const platform::RunFailure& failure) {
            card.problem = failure.what();
        }
        folder.cards.push_back(std::move(card));
    }
    // Directory iteration has no specified order; sorting by file name makes the order of the
    // cards repeatable.
    std::sort(folder.cards.begin(), folder.cards.end(),
              [](const FolderCard& a, const FolderCard& b) { return a.file < b.file; });
    return folder;
}

} // namespace vdir
