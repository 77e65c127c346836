#include "vdir/folder.hpp"

#include "platform/run_failure.hpp"
#include "store/commit.hpp"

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
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".vcf") && entry.is_regular_file(error)) {
            folder.cards.push_back({name, store::readWholeFile(entry.path())});
        } else {
            folder.others.insert(name);
        }
    }
    std::sort(folder.cards.begin(), folder.cards.end(),
              [](const FolderCard& a, const FolderCard& b) { return a.file < b.file; });
    return folder;
}

} // namespace vdir
