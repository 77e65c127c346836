#pragma once

#include "platform/platform.hpp"
#include "shell/screen_kit.hpp"
#include "store/record_file.hpp"
#include "store/reference_tables.hpp"
#include "store/sort_index.hpp"
#include "store/user_data.hpp"

#include <filesystem>

namespace shell {

// All state of one run, handed to every screen. A restart after a failure builds a new one, which
// clears every value held in memory as at a fresh start.
struct Program {
    Program(platform::Platform& platform, std::filesystem::path bookDir)
        : platform(platform), dir(std::move(bookDir)), records(dir / store::kRecordFile),
          screen(platform, user) {}

    platform::Platform& platform;
    std::filesystem::path dir; // the book's directory
    store::UserData user;
    store::SortIndex index;
    store::RecordFile records;
    store::BrowseState browse = store::kInitialBrowseState;
    store::TypingMode typingMode = store::kInitialTypingMode;
    ScreenKit screen;

    std::string today() { return platform.clock.today(); }
    void closeFiles() { records.closeRecordFile(); }
};

} // namespace shell
