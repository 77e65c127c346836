#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace store {

// Another program has the book open: said to the user as it is, before the screen is touched.
struct BookInUse : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Holds a book for one program at a time. Two programs on one book would write the same new
// record numbers and save counts over each other's. The lock is a flock on the book's folder, on
// the folder the record file's real file is in when it is a symbolic link, and on the record file
// itself (its device and inode): a second folder linking the same files, symbolically or by hard
// links, is refused like a second program in the same folder. (The record file's lock alone would
// not hold: a save replaces that file by a new one, which the next program would find free.) The
// lock goes with the process that holds it, however it ends, so a killed program never blocks the
// next one; programs started from Kardello (a print command) do not inherit it.
class BookLock {
public:
    // Throws BookInUse naming the directory and, where the system tells, the process.
    explicit BookLock(const std::filesystem::path& dir);
    ~BookLock();
    BookLock(const BookLock&) = delete;
    BookLock& operator=(const BookLock&) = delete;

private:
    void lock(const std::filesystem::path& folder, const std::filesystem::path& dir);
    void lockRecordFile(const std::filesystem::path& dir);
    void hold(int fd, const std::string& book);

    std::vector<int> fds_;
};

class Book;

// Loads the book only to read it, as the export and the list of dates do: with its lock when it
// is free (so that an interrupted save is completed first), else without it, as the program that
// holds it last saved it (such a program saves only whole files).
void loadToRead(Book& book, std::optional<BookLock>& lock);

} // namespace store
