#include "store/book.hpp"

#include "store/commit.hpp"

namespace store {

void Book::load() {
    recoverCommit(dir);
    user = loadUserData(dir);
    index = loadSortIndex(dir, user.recordCount);
}

void Book::saveOrderAndUserData(std::string_view today) {
    const std::string order = formatSortIndex(index, user.recordCount);
    const std::string userData = formatUserData(user, today);
    // The count first: should the disk fail between the renames and again at the next start, a
    // count past the old order makes the book refuse to open, where an order past the old count
    // would hide names.
    commitFiles(dir, {{kUserDataFile, userData}, {kSortIndexFile, order}});
}

} // namespace store
