#include "platform/system_printer.hpp"
#include "shell/start_up.hpp"
#include "store/book_files.hpp"
#include "support/book_fixture.hpp"
#include "support/keys.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using testing_support::Book;
using testing_support::keyF;
using testing_support::Keys;

// Every file of the directory with its bytes.
std::map<std::string, std::string> filesOf(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        files[entry.path().filename().string()] = testing_support::readFile(entry.path());
    return files;
}

// The telephone list, printed from the other-functions menu through the printer that
// KARDELLO_PRINTER names, cannot be delivered: the error screen follows, and after Q the program
// tells why, naming the destination and the cause. The book stays as it was.
TEST(PrinterFailure, EndsAtTheErrorScreenWithTheReasonAndTheBookUnchanged) {
    testing_support::TempDir devices;
    // A pipe that nobody reads, as a printer that stops taking bytes; it holds less than the list.
    const std::string fifo = (devices.path() / "printer").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int fifoReader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fifoReader, 0);
    ASSERT_GE(::fcntl(fifoReader, F_SETPIPE_SZ, 4096), 0);
    const std::string missingDevice = "/dev/kardello-test-" + std::to_string(::getpid());

    struct Case {
        std::string destination;
        const char* timeout; // seconds
        std::string cause;   // what it begins with
        std::string line;    // on the error screen, from column 4 on
    };
    const Case cases[] = {
        {"|true", "10", "the command ended with status 0, having read only 0 of the ",
         " |true: the command ended with status 0, having read only 0 of the 8544 bytes s"},
        {"|sleep 0.2", "10", "the command ended with status 0, having read only 0 of the ",
         " |sleep 0.2: the command ended with status 0, having read only 0 of the 8544 by"},
        {"|head -c 1000 >/dev/null", "10",
         "the command ended with status 0, having read only 1000 of the ",
         " |head -c 1000 >/dev/null: the command ended with status 0, having read only 10"},
        {"|sleep 600", "0.3", "the command took no bytes for 0.3 seconds, and was stopped",
         " |sleep 600: the command took no bytes for 0.3 seconds, and was stopped        "},
        {"|exit 3", "10", "the command ended with status 3, having read only 0 of the ",
         " |exit 3: the command ended with status 3, having read only 0 of the 8544 bytes"},
        // What a failing command said last is its reason; a long command is cut short.
        {"|cat >/dev/null; echo 'lp: The printer or class does not exist.' >&2; exit 1", "10",
         "the command ended with status 1; it said: lp: The printer or class does not exist.",
         " |cat >/dev/null; echo 'lp: Th...: lp: The printer or class does not exist.     "},
        {missingDevice, "10", "no such printer device",
         " " + missingDevice + ": no such printer device"},
        {fifo, "0.3", "it took no bytes for 0.3 seconds",
         " " + fifo.substr(0, 29) + "...: it took no bytes for 0.3 seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        Book book;
        std::vector<store::AddressRecord> names;
        for (int n = 1; n <= 120; ++n) {
            char family[16];
            std::snprintf(family, sizeof family, "Name %03d", n);
            names.push_back(testing_support::person(family, "First", "555-0100"));
        }
        testing_support::writeBook(book.dir.path(), names);
        const auto before = filesOf(book.dir.path());
        platform::SystemPrinter printer(store::bookFolder(book.dir.path()), c.destination.c_str(),
                                        c.timeout);
        book.machine.printer.relay = &printer;

        // Open the book, F3, the telephone list, any key to print; then Q on the error screen.
        testing_support::press(book.machine.keyboard, Keys("a") + keyF(3) + "N" + " ");
        std::string shown, line;
        platform::Attr lineColours;
        book.machine.keyboard.pause([&] {
            shown = book.machine.console.rowText(10, 15, 57);
            line = book.machine.console.rowText(16, 4);
            lineColours = book.machine.console.attrAt(16, 4);
        });
        book.machine.keyboard.type("Q");
        const shell::RunEnd end = shell::runKardello(book.machine.platform, book.dir.path());

        EXPECT_EQ(shown, " Printer is OFF, OFFLINE, or OUT OF PAPER. ");
        // Cut before column 80, which stays blank.
        EXPECT_EQ(line, (c.line + std::string(76, ' ')).substr(0, 76) + " ");
        EXPECT_EQ(lineColours, (platform::Attr{7, 1})); // the instruction colours
        ASSERT_TRUE(end.failure);
        const std::string said = "cannot print to " + c.destination + ": " + c.cause;
        EXPECT_EQ(end.failure->substr(0, said.size()), said) << *end.failure;
        EXPECT_EQ(filesOf(book.dir.path()), before);
    }
    EXPECT_FALSE(std::filesystem::exists(missingDevice));
    ::close(fifoReader);
}

} // namespace
