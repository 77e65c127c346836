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
    bool link = false;   // a symbolic link: read, never written through
    std::string problem; // why it could not be read (then it has no text)
};

struct Folder {
    std::vector<FolderCard> cards; // everything whose name ends in .vcf, by name
    std::set<std::string> others;  // the names of everything else, which a new file must not take
};

// A RunFailure when the folder cannot be read. Only regular files (also behind links) of at most
// store::kMaxCardBytes are read as cards; any other, and one that cannot be read, is a card with
// its problem.
Folder readFolder(const std::filesystem::path& dir);

} // namespace vdir
