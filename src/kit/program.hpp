#pragma once

#include "kit/browse_state.hpp"
#include "kit/letter_text.hpp"
#include "kit/print_selection.hpp"
#include "kit/screen_kit.hpp"
#include "platform/platform.hpp"
#include "store/book.hpp"

#include <filesystem>
#include <string>

namespace kit {

// All state of one run, handed to every screen: the book, and what the screens keep between
// their visits. A restart after a failure builds a new one, which clears every value held in
// memory as at a fresh start.
struct Program : store::Book {
    Program(platform::Platform& platform, std::filesystem::path bookDir)
        : store::Book(std::move(bookDir)), platform(platform), screen(platform, user()) {}

    platform::Platform& platform;
    BrowseState browse;
    TypingMode typingMode = kInitialTypingMode;
    PrintSelection selection;
    LetterText letter;
    int printerColumn = 0;      // the column count of the printer line, kept between printouts
    int labelPrinterColumn = 0; // the same of a printer for labels of its own
    ScreenKit screen;

    std::string today() { return platform.clock.today(); }
    void closeFiles() { records().closeRecordFile(); }
};

} // namespace kit
