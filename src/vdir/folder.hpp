#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace vdir {

// A vdir: one vCard file NAME.vcf for each card, as vdirsyncer's filesystem storage keeps them.
struct FolderCard {
    std::string file;  // its name in the folder
    bool link = false; // a symbolic link: read, never written through
};

struct Folder {
    std::vector<FolderCard> cards; // everything whose name ends in .vcf, by name
    std::set<std::string> others;  // the names of everything else, which a new file must not take
    // The text of the card in `file`, read when asked, so that a sync holds one card's text at a
    // time; a RunFailure when it cannot be read.
    std::function<std::string(const std::string& file)> read;
};

// The folder's names; a RunFailure when it cannot be listed. Its read takes only regular files
// (also behind links) of at most store::kMaxCardBytes.
Folder readFolder(const std::filesystem::path& dir);

} // namespace vdir
