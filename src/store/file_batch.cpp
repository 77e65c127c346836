#include "store/file_batch.hpp"

#include "store/commit.hpp"
#include "store/file_io.hpp"
#include "store/file_replace.hpp"

#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace store {

namespace fs = std::filesystem;

void replaceOwnFiles(const fs::path& dir, std::span<const OwnFile> files, const fs::path& bookDir) {
    const SignalHold hold;
    const mode_t mode = newFileMode(bookDir);
    std::vector<Replacement> replacements;
    std::size_t renamed = 0;
    try {
        for (const OwnFile& file : files) {
            const fs::path target = dir / file.name;
            refuseLink(target);
            replacements.push_back({target, writeTemporary(target, file.bytes, mode, false)});
        }
        const OpenFile folder{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
        if (folder.fd < 0) fileFailure("cannot open the folder", dir);
        // One flush of the file system for all the new files: each is on the disk before any
        // rename can make it visible.
        if (!replacements.empty() && ::syncfs(folder.fd) != 0) fileFailure("cannot flush", dir);
        for (; renamed < replacements.size(); ++renamed) {
            const Replacement& r = replacements[renamed];
            if (::rename(r.temporary.c_str(), r.target.c_str()) != 0)
                fileFailure("cannot replace", r.target);
        }
        // Also with nothing renamed: what the caller read of the folder is on the disk before it
        // relies on it.
        syncDirectory(dir);
    } catch (...) {
        for (std::size_t i = renamed; i < replacements.size(); ++i)
            removeFile(replacements[i].temporary);
        throw;
    }
}

} // namespace store
