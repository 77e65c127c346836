#include "platform/system_printer.hpp"

#include "support/book_fixture.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <string>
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
        SystemPrinter printer(dir.path(), c.destination);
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
        SystemPrinter printer(dir.path(), nullptr);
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
    for (const std::string& destination :
         {std::string(), (dir.path() / "kdl.kdl").string(), other.string()}) {
        SCOPED_TRACE(destination);
        SystemPrinter printer(dir.path(), destination.c_str());
        const Outcome out = printJob(printer, "touch x #\n");
        EXPECT_EQ(out.status, PrinterStatus::ioError);
        EXPECT_EQ(out.failedAt, Phase::begin);
    }
    EXPECT_EQ(readFile(outside), "kept\n");
    EXPECT_EQ(readFile(dir.path() / "kdl.kdl"), "records");
}

TEST(SystemPrinter, DeviceGetsEveryByteAsItIs) {
    // A terminal in raw mode stands in for the printer: a character device that is no port.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string device = ::ptsname(master);
    const int slave = ::open(device.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);

    SystemPrinter printer("/nonexistent", device.c_str());
    EXPECT_EQ(printJob(printer, kJob).status, PrinterStatus::ready);
    std::string arrived;
    char bytes[64];
    pollfd ready{master, POLLIN, 0};
    while (arrived.size() < kJob.size() && ::poll(&ready, 1, 10'000) == 1) {
        const ssize_t n = ::read(master, bytes, sizeof bytes);
        if (n <= 0) break;
        arrived.append(bytes, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(arrived, kJob);
    ::close(slave);
    ::close(master);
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
    SystemPrinter printer(dir.path(), command.c_str());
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
    SystemPrinter printer(dir.path(), command.c_str());
    EXPECT_EQ(printJob(printer, "text").status, PrinterStatus::ready);
    EXPECT_EQ(readFile(fds), "0\n1\n2\n");
    ::close(open);
    expectCleanProcess();
}

TEST(SystemPrinter, EveryFailureIsTheJobsStatus) {
    TempDir dir;
    const std::string missing = (dir.path() / "gone" / "printout.txt").string();
    const std::string large(1 << 20, 'x');
    struct Case {
        std::string destination;
        std::string_view job;
        Phase failsAt; // none: a send or the end, whichever comes first
    };
    const Case cases[] = {
        {missing, "text", Phase::begin},
        {"/dev/full", "text", Phase::end},
        {"/dev/full", large, Phase::send},
        {"|exit 3", "text", Phase::end},
        {"|kill -KILL $$", "text", Phase::end},
        {"|/nonexistent/x", "text", Phase::end},
        {"|/nonexistent/x", large, Phase::send},
        {"|head -c 1 >/dev/null", large, Phase::send},
        {"|", "text", Phase::begin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.destination + " with " + std::to_string(c.job.size()) + " bytes");
        SystemPrinter printer(dir.path(), c.destination.c_str());
        const Outcome out = printJob(printer, c.job);
        EXPECT_EQ(out.status, PrinterStatus::ioError);
        EXPECT_EQ(out.failedAt, c.failsAt);
        EXPECT_EQ(out.atEnd, PrinterStatus::ioError); // the print code may look only here
        expectCleanProcess();
    }
}

TEST(SystemPrinter, NextJobStartsAfreshAfterAFailure) {
    TempDir dir;
    const auto file = dir.path() / "later" / "printout.txt";
    SystemPrinter printer(dir.path(), file.c_str());
    EXPECT_EQ(printJob(printer, "lost").status, PrinterStatus::ioError);
    std::filesystem::create_directory(file.parent_path());
    EXPECT_EQ(printJob(printer, "printed").status, PrinterStatus::ready);
    EXPECT_EQ(readFile(file), "printed");
}

TEST(SystemPrinter, JobLeftOpenIsEndedByTheNextJobOrAtTheEnd) {
    TempDir dir;
    const auto out = dir.path() / "out";
    const std::string command = "|cat >> " + quoted(out);
    {
        SystemPrinter printer(dir.path(), command.c_str());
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
