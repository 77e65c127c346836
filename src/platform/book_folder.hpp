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
    // Files a printout must never go into, under any name (a link, a hard link, another path):
    // the book's own, and those written with them.
    std::vector<std::filesystem::path> neverPrintedInto;
    // Names no printout goes into in any folder, after links: another book's files.
    std::vector<std::string> neverPrintedNames;
    mode_t newPrintoutMode = 0666; // of a printout.txt that is made, before the umask
};

} // namespace platform
