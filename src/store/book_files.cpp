#include "store/book_files.hpp"

#include <algorithm>

namespace store {

bool isBookFile(std::string_view name) {
    return std::find(kBookFileNames.begin(), kBookFileNames.end(), name) != kBookFileNames.end();
}

bool isBookFile(const std::filesystem::path& file, const std::filesystem::path& dir) {
    std::error_code error;
    return std::any_of(kBookFileNames.begin(), kBookFileNames.end(), [&](std::string_view name) {
        return std::filesystem::equivalent(file, dir / name, error);
    });
}

} // namespace store
