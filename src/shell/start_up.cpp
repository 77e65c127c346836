#include "shell/start_up.hpp"

#include "browse/book_page.hpp"
#include "platform/run_failure.hpp"
#include "shell/cover.hpp"
#include "shell/error_screen.hpp"
#include "shell/program.hpp"

namespace shell {

namespace {

void startUp(Program& program) {
    program.screen.clearToBlack();
    program.load();
    for (;;) {
        const platform::Key key = showCover(program);
        if (key.isExtended(platform::scan::F10)) {
            sayGoodbye(program);
            return;
        }
        browse::openBook(program, key);
    }
}

} // namespace

int runKardello(platform::Platform& platform, const std::filesystem::path& bookDir,
                std::string* lastFailure) {
    for (;;) {
        Program program(platform, bookDir);
        try {
            try {
                startUp(program);
                endProgram(program);
                return 0;
            } catch (const platform::RunFailure& failure) {
                ErrorChoice choice;
                try {
                    choice = showErrorScreen(program);
                } catch (const platform::RunFailure& again) {
                    throw FatalFailure(again.what());
                }
                if (choice == ErrorChoice::quit) {
                    if (lastFailure) *lastFailure = failure.what();
                    endProgram(program);
                    return 0;
                }
            }
        } catch (const platform::CloseRequested& close) {
            // The screen that was open has saved what it held.
            endProgram(program);
            return close.signal;
        }
    }
}

} // namespace shell
