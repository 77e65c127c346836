#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace vdir {

// A vdir: one vCard file NAME.vcf for each card, as vdirsyncer's filesystem storage keeps them.
struct FolderCard {
    std::string file; // its name in the folder
    std::string text;
};

struct Folder {
    std::vector<FolderCard> cards; // every regular file whose name ends in .vcf, by name
    std::set<std::string> others;  // the names of everything else, which a new file must not take
};

// A RunFailure when the folder or one of its cards cannot be read.
Folder readFolder(const std::filesystem::path& dir);

} // namespace vdir
