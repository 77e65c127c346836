// Saves a letter into a folder of the book, or starts the program, for the test of a save killed
// at each of its file operations: kardello_letter_save_driver DIR SCENARIO
//   save   opens the letter writer, writes a second line "New letter" and saves as sub/x
//   start  starts the program as far as its cover
// Keys run out after the scenario; whatever a kill left is then on the disk.
#include "platform/memory_platform.hpp"
#include "shell/start_up.hpp"
#include "support/keys.hpp"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    using namespace testing_support;
    const std::string scenario = argc == 3 ? argv[2] : "";
    if (scenario != "save" && scenario != "start") {
        std::fputs("usage: kardello_letter_save_driver DIR save|start\n", stderr);
        return 2;
    }
    platform::MemoryPlatform machine;
    if (scenario == "save")
        press(machine.keyboard,
              "a" + keyEnter + keyF(3) + "w" + keyDown + "New letter" + keyF(4) + "sub/x\r");
    try {
        shell::runKardello(machine.platform, argv[1]);
    } catch (const platform::ScriptEnded&) {
    }
    return 0;
}
