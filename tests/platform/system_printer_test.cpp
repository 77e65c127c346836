#include "platform/system_printer.hpp"

#include "store/book_files.hpp"
#include "support/book_fixture.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

using platform::PrinterStatus;
using platform::SystemPrinter;
using testing_support::readFile;
using testing_support::TempDir;

enum class Phase { none, begin, send, end };

struct Outcome {
    PrinterStatus status = PrinterStatus::ready;
    Phase failedAt = Phase::none; // the first call that reported a failure
    PrinterStatus atEnd = PrinterStatus::ready;
};

// One job through the port, every call made as the print code makes them, even after a failure.
Outcome printJob(SystemPrinter& printer, std::string_view bytes) {
    Outcome out;
    auto note = [&](PrinterStatus s, Phase phase) {
        if (s != PrinterStatus::ready && out.failedAt == Phase::none) {
            out.status = s;
            out.failedAt = phase;
        }
    };
    note(printer.beginJob(), Phase::begin);
    for (char c : bytes)
        note(printer.send(static_cast<unsigned char>(c)), Phase::send);
    out.atEnd = printer.endJob();
    note(out.atEnd, Phase::end);
    return out;
}

std::string quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

// No child of ours is left, running or unreaped, and SIGPIPE is neither blocked nor pending.
void expectCleanProcess() {
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    sigset_t blocked, pending;
    pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
    sigpending(&pending);
    EXPECT_FALSE(sigismember(&blocked, SIGPIPE));
    EXPECT_FALSE(sigismember(&pending, SIGPIPE));
}

// A terminal in raw mode stands in for a printer device: a character device that is no port,
// and takes bytes only as long as someone reads them from its other side.
struct RawTerminal {
    RawTerminal() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(master, 0);
        ::grantpt(master);
        ::unlockpt(master);
        device = ::ptsname(master);
        slave = ::open(device.c_str(), O_RDWR | O_NOCTTY);
        EXPECT_GE(slave, 0);
        termios raw{};
        ::tcgetattr(slave, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(slave, TCSANOW, &raw);
    }
    ~RawTerminal() {
        ::close(slave);
        ::close(master);
    }
    RawTerminal(const RawTerminal&) = delete;
    RawTerminal& operator=(const RawTerminal&) = delete;

    int master = -1;
    int slave = -1;
    std::string device;
};

// Whether the process lives; a zombie does not.
bool running(pid_t pid) {
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t state = stat.rfind(") ");
    return state != std::string::npos && stat[state + 2] != 'Z';
}

// Code page 437 above 127 as UTF-8, the control codes and DEL as they are.
constexpr std::string_view kJob = "A\x80\x81\xC4\xE1\xFF|\x01\x1B\x7F\x0C\r\n";
constexpr std::string_view kJobUtf8 =
    "A\xC3\x87\xC3\xBC\xE2\x94\x80\xC3\x9F\xC2\xA0|\x01\x1B\x7F\x0C\r\n";

TEST(SystemPrinter, FileAppendsEveryJobWithCodePage437AsUtf8) {
    TempDir dir;
    const std::string other = (dir.path() / "other.txt").string();
    const std::string big(5000, '\xC4'); // past the write buffer, as three-byte characters
    std::string bigUtf8;
    for (std::size_t i = 0; i < big.size(); ++i)
        bigUtf8 += "\xE2\x94\x80";

    struct Case {
        const char* destination;
        std::filesystem::path file;
    };
    const Case cases[] = {
        {nullptr, dir.path() / "printout.txt"},
        {"", dir.path() / "printout.txt"},
        {other.c_str(), other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        testing_support::writeFile(c.file, "kept\n");
        SystemPrinter printer(store::bookFolder(dir.path()), c.destination);
        EXPECT_EQ(printJob(printer, kJob).status, PrinterStatus::ready);
        EXPECT_EQ(printJob(printer, big).status, PrinterStatus::ready);
        EXPECT_EQ(readFile(c.file), "kept\n" + std::string(kJobUtf8) + bigUtf8);
        std::filesystem::remove(c.file);
    }

    // A new printout gets the record file's permissions, as the umask allows; without one, the
    // usual ones.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    for (const mode_t book : {0, 0600, 0640}) {
        SCOPED_TRACE(book);
        if (book != 0) {
            testing_support::writeFile(dir.path() / "kdl.kdl", "");
            ::chmod((dir.path() / "kdl.kdl").c_str(), book);
        }
        SystemPrinter printer(store::bookFolder(dir.path()), nullptr);
        printJob(printer, "x");
        struct stat st {};
        ASSERT_EQ(::stat((dir.path() / "printout.txt").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, (book != 0 ? book : 0666) & ~mask);
        std::filesystem::remove(dir.path() / "printout.txt");
    }
}

// A printout never lands in a file it was not meant for: through a link planted as
// printout.txt, or in a file of the book under another name.
TEST(SystemPrinter, RefusesALinkedPrintoutAndTheBooksFiles) {
    TempDir dir;
    const auto outside = dir.path() / "profile";
    testing_support::writeFile(outside, "kept\n");
    testing_support::writeFile(dir.path() / "kdl.kdl", "records");
    std::filesystem::create_symlink(outside, dir.path() / "printout.txt");
    const auto other = dir.path() / "elsewhere.txt";
    std::filesystem::create_symlink(dir.path() / "kdl.kdl", other);
    const std::string link = "it is a symbolic link, which a printout is never written through";
    const std::string bookFile = "it is one of the book's files, which a printout never goes into";
    // The files saved with the book, which a printout would damage as much.
    const auto journal = dir.path() / ".kardello-commit";
    const auto syncState = dir.path() / "Sync.kdl";
    testing_support::writeFile(journal, "records");
    testing_support::writeFile(syncState, "records");
    const auto hard = dir.path() / "hard.txt";
    std::filesystem::create_hard_link(dir.path() / "kdl.kdl", hard);
    // Another book's files, by name or through a link, and one that is not there yet.
    const auto otherBook = dir.path() / "otherbook";
    std::filesystem::create_directory(otherBook);
    testing_support::writeFile(otherBook / "kdl.kdl", "records");
    const auto toOtherBook = dir.path() / "labels.txt";
    std::filesystem::create_symlink(otherBook / "kdl.kdl", toOtherBook);
    const std::pair<std::string, std::string> cases[] = {
        {"", (dir.path() / "printout.txt").string() + ": " + link},
        {(dir.path() / "kdl.kdl").string(), (dir.path() / "kdl.kdl").string() + ": " + bookFile},
        {other.string(), other.string() + ": " + bookFile},
        {hard.string(), hard.string() + ": " + bookFile},
        {journal.string(), journal.string() + ": " + bookFile},
        {syncState.string(), syncState.string() + ": " + bookFile},
        {(otherBook / "kdl.kdl").string(), (otherBook / "kdl.kdl").string() + ": " + bookFile},
        {toOtherBook.string(), toOtherBook.string() + ": " + bookFile},
        {(otherBook / "Order.kdl").string(), (otherBook / "Order.kdl").string() + ": " + bookFile},
        {(otherBook / "Sync.kdl").string(), (otherBook / "Sync.kdl").string() + ": " + bookFile},
    };
    for (const auto& [destination, reason] : cases) {
        SCOPED_TRACE(destination);
        SystemPrinter printer(store::bookFolder(dir.path()), destination.c_str());
        const Outcome out = printJob(printer, "touch x #\n");
        EXPECT_EQ(out.status, PrinterStatus::ioError);
        EXPECT_EQ(out.failedAt, Phase::begin);
        EXPECT_EQ(printer.lastFailure(), "cannot print to " + reason);
    }
    EXPECT_EQ(readFile(outside), "kept\n");
    for (const auto& file : {dir.path() / "kdl.kdl", journal, syncState, otherBook / "kdl.kdl"})
        EXPECT_EQ(readFile(file), "records");
    EXPECT_FALSE(std::filesystem::exists(otherBook / "Order.kdl"));
    EXPECT_FALSE(std::filesystem::exists(otherBook / "Sync.kdl"));
}

TEST(SystemPrinter, DeviceGetsEveryByteAsItIs) {
    RawTerminal terminal;
    SystemPrinter printer(store::bookFolder("/nonexistent"), terminal.device.c_str());
    EXPECT_EQ(printJob(printer, kJob).status, PrinterStatus::ready);
    std::string arrived;
    char bytes[64];
    pollfd ready{terminal.master, POLLIN, 0};
    while (arrived.size() < kJob.size() && ::poll(&ready, 1, 10'000) == 1) {
        const ssize_t n = ::read(terminal.master, bytes, sizeof bytes);
        if (n <= 0) break;
        arrived.append(bytes, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(arrived, kJob);
}

TEST(SystemPrinter, CommandGetsTheJobWithoutTheLineEndsAfterItsLastFormFeed) {
    TempDir dir;
    const auto out = dir.path() / "out";
    const std::string command = "|cat > " + quoted(out);
    std::string big;
    for (int line = 0; line < 3000; ++line)
        big += "a line of the listing that is longer than the pipe holds\r\n";

    struct Case {
        std::string job;
        std::string arrives;
    };
    const Case cases[] = {
        {std::string(kJob), std::string(kJobUtf8.substr(0, kJobUtf8.size() - 2))},
        {"no form feed\r\n", "no form feed\r\n"},
        {"page 1\x0C\r\npage 2\x0C\r\n", "page 1\x0C\r\npage 2\x0C"},
        {"page 1\x0C\r\n\r\n\n\r", "page 1\x0C"},
        {"one\x0C\r\n\x0C\r\n", "one\x0C\r\n\x0C"},
        {"one\x0C\r\n\r\nlast\r\n", "one\x0C\r\n\r\nlast\r\n"},
        {"one\x0C\r\nX", "one\x0C\r\nX"},
        {big + "\x0C\r\n", big + "\x0C"},
    };
    SystemPrinter printer(store::bookFolder(dir.path()), command.c_str());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job.substr(0, 40));
        EXPECT_EQ(printJob(printer, c.job).status, PrinterStatus::ready);
        EXPECT_EQ(readFile(out), c.arrives);
    }
    expectCleanProcess();
}

TEST(SystemPrinter, CommandSeesOnlyItsStandardDescriptors) {
    TempDir dir;
    // As the book's files might be: open without close-on-exec.
    const int open = ::open((dir.path() / "book").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(open, 0);
    const auto fds = dir.path() / "fds";
    // The shell lists its own descriptors (so ls must not be the last command, which it execs).
    const std::string command = "|cat >/dev/null; exec >" + quoted(fds) + "; ls /proc/$$/fd; :";
    SystemPrinter printer(store::bookFolder(dir.path()), command.c_str());
    EXPECT_EQ(printJob(printer, "text").status, PrinterStatus::ready);
    EXPECT_EQ(readFile(fds), "0\n1\n2\n");
    ::close(open);
    expectCleanProcess();
}

// Every way a job can fail ends it with its status and a reason that names the destination and
// the cause, and leaves no process behind.
TEST(SystemPrinter, EveryFailureIsTheJobsStatusWithItsReason) {
    TempDir dir;
    const std::string missing = (dir.path() / "gone" / "printout.txt").string();
    // A pipe and a terminal that nobody reads: devices that stop taking bytes.
    const std::string fifo = (dir.path() / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int fifoReader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fifoReader, 0);
    const RawTerminal terminal;
    const std::string large(1 << 20, 'x');
    const std::string_view list = std::string_view(large).substr(0, 36'000); // a phone list
    const auto sleeper = dir.path() / "sleeper"; // the process number of what a command started
    const std::string unread4 = ", having read only 0 of the 4 bytes sent to it";

    struct Case {
        std::string destination;
        std::string_view job;
        Phase failsAt; // none: a send or the end, whichever comes first
        PrinterStatus status;
        std::string cause; // ending in "...": what the cause begins with
        const char* timeout = "10";
    };
    const Case cases[] = {
        {missing, "text", Phase::begin, PrinterStatus::ioError, "No such file or directory"},
        {"/dev/full", "text", Phase::end, PrinterStatus::ioError, "No space left on device"},
        {"/dev/full", large, Phase::send, PrinterStatus::ioError, "No space left on device"},
        {fifo, large, Phase::send, PrinterStatus::timedOut, "it took no bytes for 0.2 seconds",
         "0.2"},
        {terminal.device, large, Phase::send, PrinterStatus::timedOut,
         "it took no bytes for 0.2 seconds", "0.2"},
        {"|true", "text", Phase::end, PrinterStatus::ioError,
         "the command ended with status 0" + unread4},
        {"|sleep 0.2", "text", Phase::end, PrinterStatus::ioError,
         "the command ended with status 0" + unread4},
        {"|head -c 1000 >/dev/null", list, Phase::end, PrinterStatus::ioError,
         "the command ended with status 0, having read only 1000 of the 36000 bytes sent to it"},
        {"|head -c 1 >/dev/null", large, Phase::send, PrinterStatus::ioError,
         "the command ended with status 0 before the end of the printout, having read only 1 "
         "of the ..."},
        {"|exit 3", "text", Phase::end, PrinterStatus::ioError,
         "the command ended with status 3" + unread4},
        {"|kill -KILL $$", "text", Phase::end, PrinterStatus::ioError,
         "the command was ended by signal 9 (Killed)" + unread4},
        // Its standard output is thrown away; the last three lines of its standard error are kept.
        {"|cat >/dev/null; echo out; printf 'one\\ntwo\\r\\n\\nthree  \\nfour' >&2; exit 2", "text",
         Phase::end, PrinterStatus::ioError,
         "the command ended with status 2; it said: two / three / four"},
        {"|/nonexistent/x", "text", Phase::end, PrinterStatus::ioError,
         "the command ended with status 127" + unread4 +
             "; it said: /bin/sh: 1: /nonexistent/x: ..."},
        {"|/nonexistent/x", large, Phase::send, PrinterStatus::ioError,
         "the command ended with status 127 before the end of the printout, ..."},
        {"|sleep 600", "text", Phase::end, PrinterStatus::timedOut,
         "the command took no bytes for 0.2 seconds, and was stopped", "0.2"},
        {"|sleep 600", large, Phase::send, PrinterStatus::timedOut,
         "the command took no bytes for 0.2 seconds, and was stopped", "0.2"},
        {"|cat >/dev/null; echo waiting >&2; sleep 600 & echo $! >" + quoted(sleeper) + "; wait",
         "text", Phase::end, PrinterStatus::timedOut,
         "the command read the whole printout but did not end within 0.2 seconds, and was "
         "stopped; it said: waiting",
         "0.2"},
        {"|", "text", Phase::begin, PrinterStatus::ioError,
         "KARDELLO_PRINTER names no command after the |"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.destination + " with " + std::to_string(c.job.size()) + " bytes");
        SystemPrinter printer(store::bookFolder(dir.path()), c.destination.c_str(), c.timeout);
        const Outcome out = printJob(printer, c.job);
        EXPECT_EQ(out.status, c.status);
        EXPECT_EQ(out.failedAt, c.failsAt);
        EXPECT_EQ(out.atEnd, c.status); // the print code may look only here
        const std::string expected = "cannot print to " + c.destination + ": " + c.cause;
        if (expected.ends_with("..."))
            EXPECT_TRUE(printer.lastFailure().starts_with(expected.substr(0, expected.size() - 3)))
                << printer.lastFailure();
        else
            EXPECT_EQ(printer.lastFailure(), expected);
        expectCleanProcess();
    }
    // What a stopped command started is stopped with it.
    const pid_t started = std::stoi(readFile(sleeper));
    for (int tries = 0; tries < 500 && running(started); ++tries)
        ::usleep(10'000);
    EXPECT_FALSE(running(started));
    ::close(fifoReader);
}

TEST(SystemPrinter, ATimeOutThatIsNoNumberOfSecondsFailsEveryJob) {
    TempDir dir;
    for (const char* setting : {"0", "-1", "soon", "30s", "nan", "inf", "1e9", " 5"}) {
        SCOPED_TRACE(setting);
        SystemPrinter printer(store::bookFolder(dir.path()), nullptr, setting);
        const Outcome out = printJob(printer, "text");
        EXPECT_EQ(out.failedAt, Phase::begin);
        EXPECT_EQ(printer.lastFailure(),
                  "cannot print to " + (dir.path() / "printout.txt").string() +
                      ": KARDELLO_PRINTER_TIMEOUT is no number of seconds above 0: \"" + setting +
                      "\"");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "printout.txt"));
}

// Only the time without progress counts: a command may take a long while, as long as it reads.
TEST(SystemPrinter, ACommandThatKeepsReadingHasAllTheTimeItNeeds) {
    TempDir dir;
    const auto out = dir.path() / "out";
    // 160,000 bytes taken 20,000 at a time, with pauses of 0.3 seconds: 2.4 seconds in all, more
    // than the pipe holds and longer than the time-out of 1 second.
    const std::string command =
        "|for i in 1 2 3 4 5 6 7 8; do head -c 20000 >>" + quoted(out) + "; sleep 0.3; done";
    SystemPrinter printer(store::bookFolder(dir.path()), command.c_str(), "1");
    EXPECT_EQ(printJob(printer, std::string(160'000, 'x')).status, PrinterStatus::ready);
    EXPECT_EQ(std::filesystem::file_size(out), 160'000u);
    EXPECT_EQ(printer.lastFailure(), "");
    expectCleanProcess();
}

// A missing device never becomes a file, not even through a link; elsewhere a missing file is
// made, as a regular file.
TEST(SystemPrinter, MakesOnlyARegularFileOutsideDev) {
    TempDir dir;
    const std::string device = "/dev/kardello-test-" + std::to_string(::getpid());
    const auto toDevice = dir.path() / "printer";
    std::filesystem::create_symlink(device, toDevice);
    const auto toNothing = dir.path() / "nothing";
    std::filesystem::create_symlink(dir.path() / "missing.txt", toNothing);
    struct Case {
        std::string destination;
        std::string cause;
    };
    const Case cases[] = {
        {device, "no such printer device"},
        {device + "/lp0", "no such printer device"},
        {toDevice.string(), "No such file or directory"},
        {toNothing.string(), "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.destination);
        SystemPrinter printer(store::bookFolder(dir.path()), c.destination.c_str());
        EXPECT_EQ(printJob(printer, "text").failedAt, Phase::begin);
        EXPECT_EQ(printer.lastFailure(), "cannot print to " + c.destination + ": " + c.cause);
    }
    EXPECT_FALSE(std::filesystem::exists(device));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing.txt"));

    const auto made = dir.path() / "new.txt";
    SystemPrinter printer(store::bookFolder(dir.path()), made.c_str());
    EXPECT_EQ(printJob(printer, "text").status, PrinterStatus::ready);
    EXPECT_TRUE(std::filesystem::is_regular_file(made));
}

// A file limit stands in for a full disk: writes past it fail with EFBIG.
TEST(SystemPrinter, AFailedJobRemovesOnlyTheFileItMade) {
    TempDir dir;
    const auto made = dir.path() / "new.txt";
    const auto kept = dir.path() / "kept.txt";
    testing_support::writeFile(kept, "before\n");
    const std::string large(1 << 16, 'x');
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit small{1000, limit.rlim_max};
    const auto xfsz = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    for (const auto& file : {made, kept}) {
        SystemPrinter printer(store::bookFolder(dir.path()), file.c_str());
        EXPECT_EQ(printJob(printer, large).status, PrinterStatus::ioError);
        EXPECT_EQ(printer.lastFailure(), "cannot print to " + file.string() + ": File too large");
    }
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, xfsz);
    EXPECT_FALSE(std::filesystem::exists(made));
    EXPECT_TRUE(readFile(kept).starts_with("before\n"));
}

// A command that leaves something behind and ends at once: its job fails, and what it left is
// ended too, though no time-out came.
TEST(SystemPrinter, AFailedJobLeavesNothingOfItsCommandRunning) {
    TempDir dir;
    const auto sleeper = dir.path() / "sleeper";
    const std::string command =
        "|exec 3<&0; sleep 600 <&3 & echo $! >" + quoted(sleeper) + "; exit 0";
    SystemPrinter printer(store::bookFolder(dir.path()), command.c_str(), "600");
    EXPECT_EQ(printJob(printer, "text").status, PrinterStatus::ioError);
    EXPECT_EQ(printer.lastFailure(), "cannot print to " + command +
                                         ": the command ended with status 0, having read only 0 "
                                         "of the 4 bytes sent to it");
    const pid_t started = std::stoi(readFile(sleeper));
    for (int tries = 0; tries < 100 && running(started); ++tries)
        ::usleep(10'000);
    EXPECT_FALSE(running(started));
    expectCleanProcess();
}

// Stops the job once it has waited `after`, as Esc does; counts what it heard.
struct StopAfter final : platform::PrintWatch {
    explicit StopAfter(std::chrono::milliseconds after) : after(after) {}
    bool goOn(std::string_view destination, std::chrono::milliseconds waited) override {
        heard = destination;
        ++passes;
        return waited < after;
    }
    std::chrono::milliseconds after;
    std::string heard;
    int passes = 0;
};

// A job stopped by its watch fails as stopped, saying how much had gone out, and its command is
// ended with all it started, long before any time-out.
TEST(SystemPrinter, AWatchStopsAJobThatWaits) {
    TempDir dir;
    const auto sleeper = dir.path() / "sleeper";
    const std::string large(1 << 20, 'x');
    std::string lines; // a label run: 2000 lines, 40 s for the reader below
    for (int n = 0; n < 2000; ++n)
        lines += std::string(78, 'x') + "\r\n";
    struct Case {
        std::string destination;
        std::string_view job;
        std::string cause; // ending in "...": what it begins with
    };
    const Case cases[] = {
        {"|sleep 600 & echo $! >" + quoted(sleeper) + "; wait", "text",
         "stopped at your request, after 0 bytes read by the command"},
        {"|sleep 600 & echo $! >" + quoted(sleeper) + "; wait", large,
         "stopped at your request, after 0 bytes read by the command"},
        // A slow reader, which never stalls for long.
        {"|while IFS= read -r l; do sleep 0.02; done", lines, "stopped at your request, after ..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.destination + " with " + std::to_string(c.job.size()) + " bytes");
        SystemPrinter printer(store::bookFolder(dir.path()), c.destination.c_str(), "600");
        StopAfter watch(std::chrono::milliseconds(300));
        printer.watch(&watch);
        const Outcome out = printJob(printer, c.job);
        EXPECT_EQ(out.status, PrinterStatus::stopped);
        EXPECT_EQ(out.atEnd, PrinterStatus::stopped);
        const std::string expected = "cannot print to " + c.destination + ": " + c.cause;
        if (expected.ends_with("..."))
            EXPECT_TRUE(printer.lastFailure().starts_with(expected.substr(0, expected.size() - 3)))
                << printer.lastFailure();
        else
            EXPECT_EQ(printer.lastFailure(), expected);
        EXPECT_EQ(watch.heard, c.destination);
        EXPECT_GT(watch.passes, 1);
        expectCleanProcess();
        if (c.destination.starts_with("|sleep")) {
            const pid_t started = std::stoi(readFile(sleeper));
            for (int tries = 0; tries < 100 && running(started); ++tries)
                ::usleep(10'000);
            EXPECT_FALSE(running(started));
        }
    }
}

TEST(SystemPrinter, NextJobStartsAfreshAfterAFailure) {
    TempDir dir;
    const auto file = dir.path() / "later" / "printout.txt";
    SystemPrinter printer(store::bookFolder(dir.path()), file.c_str());
    EXPECT_EQ(printJob(printer, "lost").status, PrinterStatus::ioError);
    EXPECT_NE(printer.lastFailure(), "");
    std::filesystem::create_directory(file.parent_path());
    EXPECT_EQ(printJob(printer, "printed").status, PrinterStatus::ready);
    EXPECT_EQ(printer.lastFailure(), "");
    EXPECT_EQ(readFile(file), "printed");
}

TEST(SystemPrinter, JobLeftOpenIsEndedByTheNextJobOrAtTheEnd) {
    TempDir dir;
    const auto out = dir.path() / "out";
    const std::string command = "|cat >> " + quoted(out);
    {
        SystemPrinter printer(store::bookFolder(dir.path()), command.c_str());
        ASSERT_EQ(printer.beginJob(), PrinterStatus::ready);
        printer.send('a');
        ASSERT_EQ(printer.beginJob(), PrinterStatus::ready);
        printer.send('b');
    }
    EXPECT_EQ(readFile(out), "ab");
    expectCleanProcess();
}

TEST(PortCondition, StatusBitsBecomeThePrinterConditions) {
    constexpr int kIdle = LP_PBUSY | LP_PSELECD | LP_PERRORP; // not busy, on line, no error
    const std::pair<int, PrinterStatus> cases[] = {
        {kIdle, PrinterStatus::ready},
        {kIdle & ~LP_PBUSY, PrinterStatus::ready}, // busy: the write waits
        {kIdle | LP_PACK, PrinterStatus::ready},
        {kIdle | LP_POUTPA, PrinterStatus::outOfPaper},
        {LP_POUTPA | LP_PSELECD, PrinterStatus::outOfPaper},
        {LP_POUTPA, PrinterStatus::outOfPaper}, // paper out comes first
        {kIdle & ~LP_PSELECD, PrinterStatus::timedOut},
        {LP_PBUSY, PrinterStatus::timedOut},
        {kIdle & ~LP_PERRORP, PrinterStatus::ioError},
    };
    for (auto [bits, status] : cases)
        EXPECT_EQ(platform::portCondition(bits), status) << std::hex << bits;
}

} // namespace
