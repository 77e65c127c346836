// kardello: the address book, started in the directory that holds the book.
#include "platform/terminal.hpp"
#include "shell/start_up.hpp"
#include "store/book_lock.hpp"

#include <exception>
#include <filesystem>
#include <iostream>

int main(int argc, char**) {
    if (argc > 1) {
        std::cerr << "usage: kardello   (start it in the directory that holds your book)\n";
        return 2;
    }
    try {
        const std::filesystem::path bookDir = std::filesystem::current_path();
        // Before the screen or any file: a second program on the book would lose names.
        const store::BookLock lock(bookDir);
        int signal = 0;
        {
            platform::TerminalPlatform terminal(bookDir);
            signal = shell::runKardello(terminal.platform(), bookDir);
        }
        return signal == 0 ? 0 : 128 + signal;
    } catch (const shell::FatalFailure& failure) {
        // The terminal is already given back here.
        std::cerr << "kardello: stopped: " << failure.what() << "\n";
        return 1;
    } catch (const std::exception& failure) {
        std::cerr << "kardello: " << failure.what() << "\n";
        return 1;
    }
}
