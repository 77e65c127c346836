#include "shell/start_up.hpp"

#include "browse/book_page.hpp"
#include "kit/program.hpp"
#include "letter/letter_file.hpp"
#include "platform/run_failure.hpp"
#include "shell/cover.hpp"
#include "shell/error_screen.hpp"

#include <algorithm>

namespace shell {

using kit::Program;

namespace {

void startUp(Program& program) {
    program.screen.clearToBlack();
    program.loadToChange();
    for (;;) {
        const platform::Key key = showCover(program);
        if (key.isExtended(platform::scan::F10)) {
            sayGoodbye(program);
            return;
        }
        browse::openBook(program, key);
    }
}

// The letter lives only in the Program, which is about to go.
void keepLetter(const Program& program, RunEnd& end) {
    const auto kept = letter::keepUnsavedLetter(program.dir, program.letter);
    if (!kept.empty() &&
        std::find(end.keptLetters.begin(), end.keptLetters.end(), kept) == end.keptLetters.end())
        end.keptLetters.push_back(kept);
}

} // namespace

RunEnd runKardello(platform::Platform& platform, const std::filesystem::path& bookDir) {
    RunEnd end;
    for (;;) {
        Program program(platform, bookDir);
        try {
            try {
                startUp(program);
                keepLetter(program, end);
                endProgram(program);
                return end;
            } catch (const platform::RunFailure& failure) {
                // Before the error screen: whatever follows it, this Program is gone.
                keepLetter(program, end);
                ErrorChoice choice;
                try {
                    choice = showErrorScreen(program);
                } catch (const platform::RunFailure& again) {
                    throw FatalFailure(again.what());
                }
                if (choice == ErrorChoice::quit) {
                    end.failure = failure.what();
                    endProgram(program);
                    return end;
                }
            }
        } catch (const platform::CloseRequested& close) {
            // The screen that was open has saved what it held.
            keepLetter(program, end);
            end.signal = close.signal;
            endProgram(program);
            return end;
        } catch (...) {
            keepLetter(program, end);
            throw;
        }
    }
}

} // namespace shell
