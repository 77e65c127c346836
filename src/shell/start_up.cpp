#include "shell/start_up.hpp"

#include "browse/book_page.hpp"
#include "kit/program.hpp"
#include "letter/letter_file.hpp"
#include "letter/letter_places.hpp"
#include "platform/run_failure.hpp"
#include "shell/cover.hpp"
#include "shell/error_screen.hpp"

#include <algorithm>
#include <optional>

namespace shell {

using kit::Program;

namespace {

void startUp(Program& program) {
    program.screen.clearToBlack();
    program.loadToChange();
    letter::removeLetterTemporaries(program.dir());
    for (;;) {
        const platform::Key key = showCover(program);
        if (key.isExtended(platform::scan::F10)) {
            sayGoodbye(program);
            return;
        }
        browse::openBook(program, key);
    }
}

// The letter lives only in the Program, which is about to go. Returns whether it is safe.
bool keepLetter(const Program& program, RunEnd& end) {
    const letter::KeptLetter kept = letter::keepUnsavedLetter(program.dir(), program.letter);
    if (!kept.file.empty() && std::find(end.keptLetters.begin(), end.keptLetters.end(),
                                        kept.file) == end.keptLetters.end())
        end.keptLetters.push_back(kept.file);
    end.letterLost.reset();
    if (!kept.safe()) end.letterLost = kept.failure;
    return kept.safe();
}

} // namespace

RunEnd runKardello(platform::Platform& platform, const std::filesystem::path& bookDir) {
    RunEnd end;
    // A letter that no file could take before a restart: the restart does not drop it too.
    std::optional<kit::LetterText> unkept;
    for (;;) {
        Program program(platform, bookDir);
        if (unkept) {
            program.letter = std::move(*unkept);
            unkept.reset();
        } else {
            // A letter kept in a file, by the last run or before this restart, is the letter
            // again.
            letter::takeBackKeptLetter(bookDir, program.letter);
        }
        try {
            try {
                startUp(program);
                keepLetter(program, end);
                endProgram(program);
                return end;
            } catch (const platform::RunFailure& failure) {
                // Before the error screen: whatever follows it, this Program is gone.
                if (!keepLetter(program, end)) unkept = program.letter;
                ErrorChoice choice;
                try {
                    choice = showErrorScreen(program, failure.line());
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

std::vector<std::string> RunEnd::letterNotes() const {
    std::vector<std::string> notes;
    for (const std::filesystem::path& kept : keptLetters)
        notes.push_back("your letter is kept in " + kept.string());
    if (letterLost)
        notes.push_back("your letter could not be kept on disk, and is lost: " + *letterLost);
    return notes;
}

} // namespace shell
