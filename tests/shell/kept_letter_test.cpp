#include "shell/start_up.hpp"
#include "support/book_fixture.hpp"
#include "support/keys.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// A book of Adams and Baker; the letter writer is opened after Ann Adams was shown.
struct LetterRun : Book {
    LetterRun() { writeBook(dir.path(), {person("Adams", "Ann"), person("Baker", "Bob")}); }

    // Types the keys of each step once the program waits after the step before (the menu and
    // the error screen drop a key typed ahead); then closes the window with `signal`, if any.
    shell::RunEnd run(const std::vector<Keys>& steps, int signal) {
        for (const Keys& step : steps) {
            machine.keyboard.pause();
            press(machine.keyboard, step);
        }
        if (signal != 0) machine.keyboard.closeWindow(signal);
        try {
            return shell::runKardello(machine.platform, dir.path());
        } catch (const platform::ScriptEnded&) {
            ADD_FAILURE() << "the keys ran out:\n" << machine.console.dump();
            return {};
        }
    }
    fs::path unsaved() const { return dir.path() / "unsaved.ltr"; }
};

const Keys kWriter = "a" + keyEnter + keyF(3) + "w";
const Keys kHello = kWriter + keyDown + "Hello";
const Keys kToCover = keyF10 * 2; // from the menu: the book, the cover
const Keys kGoodbye = keyF10 + "\r";
const Keys kTypo = keyF(3) + "typo\r";

// The letter kHello leaves, as a letter file.
std::string helloFile() {
    std::string bytes = "\"Dear Ann;\"\r\n\"Hello\"\r\n";
    for (int line = 3; line <= 19; ++line)
        bytes += "\"\"\r\n";
    return bytes + "\"Yours truly;\"\r\n";
}

struct Case {
    const char* what;
    std::vector<Keys> steps; // each typed once the program waits, as run() does
    int signal = 0;
    bool failed = false; // ended with Q on the error screen
    bool printerFails = false;
};

// Every end of a Program drops the letter in memory: each keeps it first.
TEST(KeptLetter, EveryEndKeepsALetterThatIsInNoFile) {
    const Case cases[] = {
        {"a failed retrieve, then a restart", {kHello + kTypo, "x" + kGoodbye}},
        {"a failed retrieve, then Q", {kHello + kTypo, "Q"}, 0, true},
        {"a save into a folder that does not exist", {kHello + keyF(4) + "none/x\r", "Q"}, 0, true},
        {"a failure in the book, the letter left with F10",
         {kHello + keyF10, keyF10 + keyF(5), "Q"},
         0,
         true,
         true},
        {"the goodbye", {kHello + keyF10, kToCover + kGoodbye}},
        {"the window closed in the book", {kHello + keyF10, keyF10}, SIGHUP},
        {"the window closed on the cover", {kHello + keyF10, kToCover}, SIGTERM},
        {"the window closed on the goodbye screen",
         {kHello + keyF10, kToCover + keyF10 + "memo"},
         SIGINT},
        {"the window closed on the error screen", {kHello + kTypo}, SIGHUP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LetterRun book;
        if (c.printerFails) book.machine.printer.failFrom = 0;
        const shell::RunEnd end = book.run(c.steps, c.signal);
        EXPECT_EQ(end.signal, c.signal);
        EXPECT_EQ(end.failure.has_value(), c.failed);
        ASSERT_TRUE(fs::exists(book.unsaved()));
        EXPECT_EQ(book.file("unsaved.ltr"), helloFile());
        EXPECT_EQ(end.keptLetters, std::vector{book.unsaved()}); // named once
    }
}

TEST(KeptLetter, NothingIsKeptWithNothingToLose) {
    const Case cases[] = {
        {"the letter writer never opened", {kGoodbye}},
        {"only the greeting and the closing", {kWriter + keyDown + keyF10, kToCover + kGoodbye}},
        {"the greeting and closing, at a failed retrieve", {kWriter + kTypo, "Q"}, 0, true},
        {"lines emptied again", {kHello + keyCtrlEnd + keyF10, keyF10}, SIGHUP},
        {"as saved", {kHello + keyF(4) + "mine\r" + keyF10, kToCover + kGoodbye}},
        {"as retrieved", {kWriter + keyF(3) + "old\r" + keyF10, kToCover}, SIGTERM},
        {"as retrieved, at a failure", {kWriter + keyF(3) + "old\r" + kTypo, "x" + kGoodbye}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LetterRun book;
        writeFile(book.dir.path() / "old.ltr", helloFile());
        const shell::RunEnd end = book.run(c.steps, c.signal);
        EXPECT_EQ(end.failure.has_value(), c.failed);
        EXPECT_FALSE(fs::exists(book.unsaved()));
        EXPECT_TRUE(end.keptLetters.empty());
    }
}

// Whatever stops the run (here the test's keys running out), the letter is kept on the way out.
TEST(KeptLetter, AnUnforeseenStopKeepsItToo) {
    LetterRun book;
    press(book.machine.keyboard, kHello);
    EXPECT_THROW(shell::runKardello(book.machine.platform, book.dir.path()), platform::ScriptEnded);
    EXPECT_EQ(book.file("unsaved.ltr"), helloFile());
}

// While it lives, no byte reaches any file, as on a disk that has failed for good: every write to
// a file fails (with EFBIG: the process may write files of 0 bytes at most).
class DiskFailedForGood {
public:
    DiskFailedForGood() : previous_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &limit_);
        rlimit none = limit_;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~DiskFailedForGood() {
        ::setrlimit(RLIMIT_FSIZE, &limit_);
        std::signal(SIGXFSZ, previous_);
    }
    DiskFailedForGood(const DiskFailedForGood&) = delete;
    DiskFailedForGood& operator=(const DiskFailedForGood&) = delete;

private:
    rlimit limit_{};
    void (*previous_)(int);
};

// A letter that no file can take stays in memory across the restart, and the end says it is lost
// when it still cannot be kept; once the disk is mended, the next end keeps it.
TEST(KeptLetter, ALetterNoFileCanTakeOutlivesTheRestart) {
    for (const bool mended : {false, true}) {
        SCOPED_TRACE(mended ? "the disk mended after the restart" : "the disk failed for good");
        LetterRun book;
        std::optional<DiskFailedForGood> failed;
        std::string secondLine; // line 2 of the letter writer after the restart
        auto& keys = book.machine.keyboard;
        press(keys, kHello);
        keys.pause([&] { failed.emplace(); });
        press(keys, keyF(4) + "mine\r"); // the save fails, and so does keeping the letter
        keys.pause([&] {
            if (mended) failed.reset();
        });
        if (mended) {
            press(keys, "x" + kGoodbye);
        } else {
            press(keys, "x" + kWriter);
            keys.pause([&] { secondLine = book.machine.console.rowText(4, 5, 9); });
            press(keys, keyF(4) + "mine\r");
            keys.pause();
            press(keys, "Q");
        }
        shell::RunEnd end;
        try {
            end = shell::runKardello(book.machine.platform, book.dir.path());
        } catch (const platform::ScriptEnded&) {
            failed.reset();
            FAIL() << "the keys ran out:\n" << book.machine.console.dump();
        }
        failed.reset();
        EXPECT_FALSE(fs::exists(book.dir.path() / "mine.ltr"));
        if (mended) {
            EXPECT_EQ(book.file("unsaved.ltr"), helloFile());
            EXPECT_EQ(end.keptLetters, std::vector{book.unsaved()});
            EXPECT_EQ(end.letterLost, std::nullopt);
            EXPECT_EQ(end.letterNotes(), std::vector<std::string>{"your letter is kept in " +
                                                                  book.unsaved().string()});
        } else {
            EXPECT_EQ(secondLine, "Hello");
            EXPECT_TRUE(end.failure.has_value());
            EXPECT_FALSE(fs::exists(book.unsaved()));
            EXPECT_TRUE(end.keptLetters.empty());
            const std::string why = end.letterLost.value_or("(not said)");
            EXPECT_NE(why.find(book.unsaved().string()), std::string::npos) << why;
            EXPECT_EQ(end.letterNotes(),
                      std::vector<std::string>{
                          "your letter could not be kept on disk, and is lost: " + why});
        }
    }
}

} // namespace
