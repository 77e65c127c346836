#include "store/book.hpp"

namespace store {

void Book::load() {
    user = loadUserData(dir);
    index = loadSortIndex(dir, user.recordCount);
}

} // namespace store
