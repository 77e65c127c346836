/*
 * Checks that a book's files are there before work starts, and loads a book for changing or for a
 * dry run.
 */
#include "commands/open_book.hpp"

namespace commands {

std::string bookProblem(const std::filesystem::path& dir, std::string_view noBookHint) {
    const store::BookFiles files = store::bookFiles(dir);
    if (files.present.empty())
        return "there is no book in " + dir.string() + std::string(noBookHint);
    if (!files.missing.empty())
        return "the book in " + dir.string() + " has no " + std::string(files.missing.front()) +
               "; open it in kardello to see what is wrong";
    return "";
}

void loadToChange(store::Book& book, std::optional<store::BookLock>& lock, bool dryRun) {
    if (dryRun) {
        book.loadWithoutRecovery();
        return;
    }
    // The lock is taken before the files are read, and stays in the caller's optional so that it
    // outlasts this call.
    lock.emplace(book.dir());
    book.loadToChange();
}

} // namespace commands
