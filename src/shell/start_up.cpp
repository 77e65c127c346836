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

void runKardello(platform::Platform& platform, const std::filesystem::path& bookDir) {
    for (;;) {
        Program program(platform, bookDir);
        try {
            startUp(program);
            endProgram(program);
            return;
        } catch (const platform::RunFailure&) {
            ErrorChoice choice;
            try {
                choice = showErrorScreen(program);
            } catch (const platform::RunFailure& again) {
                throw FatalFailure(again.what());
            }
            if (choice == ErrorChoice::quit) {
                endProgram(program);
                return;
            }
        }
    }
}

} // namespace shell
