#pragma once

#include "browse/navigation.hpp"
#include "letter/letter_text.hpp"
#include "platform/platform.hpp"
#include "print/print_selection.hpp"
#include "shell/screen_kit.hpp"
#include "store/book.hpp"

#include <filesystem>
#include <string>

namespace shell {

// All state of one run, handed to every screen: the book, and what the screens keep between
// their visits. A restart after a failure builds a new one, which clears every value held in
// memory as at a fresh start.
struct Program : store::Book {
    Program(platform::Platform& platform, std::filesystem::path bookDir)
        : store::Book(std::move(bookDir)), platform(platform), screen(platform, user) {}

    platform::Platform& platform;
    browse::BrowseState browse;
    TypingMode typingMode = kInitialTypingMode;
    print::PrintSelection selection;
    letter::LetterText letter;
    int printerColumn = 0; // the column count of the printer line, kept between printouts
    ScreenKit screen;

    std::string today() { return platform.clock.today(); }
    void closeFiles() { records.closeRecordFile(); }
};

} // namespace shell
