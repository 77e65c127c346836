#pragma once

#include <filesystem>
#include <stdexcept>

namespace store {

// Another program has the book open: said to the user as it is, before the screen is touched.
struct BookInUse : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Holds a book's directory for one program at a time (flock on the directory). Two programs on
// one book would write the same new record numbers and save counts over each other's. The lock
// goes with the process that holds it, however it ends, so a killed program never blocks the
// next one; programs started from Kardello (a print command) do not inherit it.
class BookLock {
public:
    // Throws BookInUse naming the directory and, where the system tells, the process.
    explicit BookLock(const std::filesystem::path& dir);
    ~BookLock();
    BookLock(const BookLock&) = delete;
    BookLock& operator=(const BookLock&) = delete;

private:
    int fd_ = -1;
};

} // namespace store
