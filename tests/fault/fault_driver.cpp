// Runs one scripted save on a book, for the fault test: kardello_fault_driver DIR SCENARIO
//   add      opens the book, adds two names, ends the add with F10
//   edit     opens the book and completes the form of the first name with a new title
//   goodbye  leaves at the cover with a new memo
//   redo     redoes the alphabetical order
//   letter   writes a letter and saves it over mine.ltr, which holds an older letter
//   check    opens the book as the program does and checks it and mine.ltr (exit 1 and a
//            reason if damaged)
// Keys run out after the scenario; whatever the fault left is then on the disk.
#include "letter/letter_file.hpp"
#include "platform/memory_platform.hpp"
#include "platform/run_failure.hpp"
#include "shell/start_up.hpp"
#include "store/alphabetize.hpp"
#include "store/book.hpp"
#include "store/commit.hpp"
#include "store/filing_progress.hpp"
#include "support/editor_fixture.hpp"
#include "support/keys.hpp"

#include <iostream>
#include <set>
#include <string>

namespace {

using namespace testing_support;

int runKeys(const std::filesystem::path& dir, const Keys& keys) {
    platform::MemoryPlatform machine;
    press(machine.keyboard, keys);
    try {
        shell::runKardello(machine.platform, dir);
    } catch (const platform::ScriptEnded&) {
    }
    return 0;
}

// Every record 3..recordCount at exactly one position, the counts in agreement, each name once.
int check(const std::filesystem::path& dir) {
    const auto damaged = [](const std::string& why) {
        std::cout << "damaged: " << why << "\n";
        return 1;
    };
    store::Book book(dir);
    try {
        book.load();
    } catch (const platform::RunFailure& failure) {
        return damaged(std::string("does not open: ") + failure.what());
    }
    const int count = book.user.recordCount;
    if (book.user.sortedCount != count)
        return damaged("sorted count " + std::to_string(book.user.sortedCount) + " but count " +
                       std::to_string(count));
    std::set<int> seen;
    std::set<std::string> names;
    for (int p = 3; p <= count; ++p) {
        const int r = book.index.position[p];
        if (r < 3 || r > count || !seen.insert(r).second)
            return damaged("position " + std::to_string(p) + " holds record " + std::to_string(r));
        book.records.readRecord(r);
        if (!names.insert(store::sortKey(book.records.buffer)).second)
            return damaged("a name stands twice: " + store::sortKey(book.records.buffer));
    }
    // And the program itself opens it, at a page, not at the error screen.
    platform::MemoryPlatform machine;
    press(machine.keyboard, "a");
    try {
        shell::runKardello(machine.platform, dir);
    } catch (const platform::ScriptEnded&) {
    }
    if (machine.console.rowText(5, 10, 32) == " An ERROR has occured. ")
        return damaged("the program shows the error screen");
    // The letter file holds the older letter or the new one, whole.
    std::string letterFile;
    if (std::filesystem::exists(dir / "mine.ltr")) {
        std::array<std::string, letter::kLetterLines> lines;
        try {
            lines = letter::parseLetterFile(store::readWholeFile(dir / "mine.ltr"));
        } catch (const platform::RunFailure& failure) {
            return damaged(std::string("mine.ltr: ") + failure.what());
        }
        if (!(lines[0] == "Old letter" && lines[1].empty()) &&
            !(lines[0] == "Dear ;" && lines[1] == "New letter" && lines[19] == "Yours truly;"))
            return damaged("mine.ltr holds neither letter: " + lines[0] + " / " + lines[1]);
        letterFile = lines[1].empty() ? ", the older letter" : ", the new letter";
    }
    std::cout << count - 2 << " names" << letterFile << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: kardello_fault_driver DIR add|edit|goodbye|redo|letter|check\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const std::string scenario = argv[2];
    if (scenario == "add")
        return runKeys(dir, "a" + keyF(4) + formOf({"", "Zoe", "Young"}) +
                                formOf({"Mr", "Al", "Quinn"}) + keyF10);
    if (scenario == "edit") return runKeys(dir, "a" + keyF(2) + formOf({"Dr"}) + keyF10);
    if (scenario == "goodbye") return runKeys(dir, keyF10 + "Gone fishing\r");
    if (scenario == "letter")
        return runKeys(dir, "a" + keyF(3) + "w" + keyDown + "New letter" + keyF(4) + "mine\r");
    if (scenario == "redo") {
        store::Book book(dir);
        store::SilentFiling quietly;
        try {
            book.load();
            store::redoAlphabeticalOrder(book, quietly);
        } catch (const platform::RunFailure&) {
        }
        return 0;
    }
    if (scenario == "check") return check(dir);
    std::cerr << "kardello_fault_driver: no scenario " << scenario << "\n";
    return 2;
}
