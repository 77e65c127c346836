#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

// What the machine's printer and disk must know of the book they serve, which only the layer that
// opens the book can say.
struct BookFolder {
    std::filesystem::path dir; // where printout.txt goes, and whose file system's free space counts
    // The names of the book's files and of those written with them. A printout never goes into
    // them: in `dir` under any name (a link, a hard link, another path), and in any other folder
    // by their names after links (another book's).
    std::vector<std::string> fileNames;
    mode_t newPrintoutMode = 0666; // of a printout.txt that is made, before the umask
};

} // namespace platform
