// kardello-init: writes a new, empty book into the current directory.
#include "platform/system_clock.hpp"
#include "store/book_lock.hpp"
#include "store/new_book.hpp"

#include <exception>
#include <filesystem>
#include <iostream>

int main(int argc, char**) {
    if (argc > 1) {
        std::cerr << "usage: kardello-init   (writes a new book into the current directory)\n";
        return 2;
    }
    try {
        const std::filesystem::path dir = std::filesystem::current_path();
        const store::BookLock lock(dir);
        store::writeNewBook(dir, platform::SystemClock().today());
    } catch (const std::exception& failure) {
        std::cerr << "kardello-init: " << failure.what() << "\n"
                  << "kardello-init: nothing was written; start kardello here, or run "
                     "kardello-init in an empty directory\n";
        return 1;
    }
    std::cout << "A new book is ready here. Start it with: kardello\n";
    return 0;
}
