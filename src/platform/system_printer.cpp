#include "platform/system_printer.hpp"

#include "platform/code_page/cp437.hpp"
#include "platform/code_page/utf8.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <linux/lp.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {

namespace {

using std::chrono::milliseconds;

constexpr std::size_t kBufferBytes = 4096;
constexpr auto kDefaultTimeout = std::chrono::seconds(30);
constexpr double kLongestTimeout = 24 * 60 * 60; // seconds
// How long a command has after SIGTERM before SIGKILL.
constexpr auto kGraceTime = std::chrono::seconds(1);
// How often the wait for a command's end looks whether it is still reading.
constexpr auto kReadCheck = milliseconds(200);
// How often a stopped command's group is looked at, to see whether all of it has gone.
constexpr auto kGroupCheck = milliseconds(10);
// The pause before writing again to a device that says it has room but takes nothing: a driver
// that cannot be polled (the parallel port's) always says so.
constexpr int kRetryMs = 10;
constexpr std::size_t kErrorTailBytes = 4096;
constexpr std::size_t kErrorTailLines = 3;
// The most of the destination that the short line of a failure names.
constexpr std::size_t kLineDestination = 32;
constexpr unsigned char kLineFeed = 10;
constexpr unsigned char kFormFeed = 12;
constexpr unsigned char kCarriageReturn = 13;

// While it lives SIGPIPE is blocked, and a SIGPIPE raised meanwhile is taken back, so that a pipe
// or socket whose reader has gone is an EPIPE here and never ends the program. Blocking it only
// here, rather than ignoring it for the whole process, leaves every other part of the program
// and every command we start with the usual SIGPIPE.
class PipeSignalHeld {
public:
    PipeSignalHeld() {
        sigemptyset(&pipeSignal_);
        sigaddset(&pipeSignal_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal_, &previous_);
        pendingBefore_ = pending();
    }
    ~PipeSignalHeld() {
        const timespec zero{};
        if (!pendingBefore_ && pending())
            while (sigtimedwait(&pipeSignal_, nullptr, &zero) < 0 && errno == EINTR) {
            }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

private:
    static bool pending() {
        sigset_t signals;
        sigpending(&signals);
        return sigismember(&signals, SIGPIPE) == 1;
    }
    sigset_t pipeSignal_, previous_;
    bool pendingBefore_ = false;
};

// Whether the open file is one of `files`, under any name.
// Whether the file opened is one of the files `names` in `dir`, whatever path led to it.
bool isOneOf(const struct stat& opened, const std::filesystem::path& dir,
             const std::vector<std::string>& names) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
        struct stat st {};
        return ::stat((dir / name).c_str(), &st) == 0 && st.st_dev == opened.st_dev &&
               st.st_ino == opened.st_ino;
    });
}

constexpr const char* kBookFile = "it is one of the book's files, which a printout never goes into";

// Whether the file `path` leads to, through every link, bears one of `names`.
bool namedAsBookFile(const std::filesystem::path& path, const std::vector<std::string>& names) {
    std::error_code error;
    const std::string name = std::filesystem::weakly_canonical(path, error).filename().string();
    return !error && std::find(names.begin(), names.end(), name) != names.end();
}

// Whether a process of the group still runs. Ended ones linger as zombies until their parent
// reaps them, which an init that does not reap never does: kill(-group, 0) would count them.
bool groupRuns(pid_t group) {
    if (::kill(-group, 0) != 0) return false;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::FILE* file = std::fopen((entry.path() / "stat").c_str(), "re");
        if (file == nullptr) continue;
        char line[1024];
        const bool read = std::fgets(line, sizeof line, file) != nullptr;
        std::fclose(file);
        // "pid (name) state ppid pgrp ...": the name may hold blanks and parentheses.
        const char* close = read ? std::strrchr(line, ')') : nullptr;
        char state = 0;
        int parent = 0, processGroup = 0;
        if (close != nullptr &&
            std::sscanf(close + 1, " %c %d %d", &state, &parent, &processGroup) == 3 &&
            processGroup == group && state != 'Z' && state != 'X')
            return true;
    }
    return false;
}

// Devices live under /dev, and a missing one must not become a file there.
bool underDev(const std::filesystem::path& path) {
    std::error_code error;
    const auto full = std::filesystem::absolute(path, error).lexically_normal();
    auto part = full.begin();
    return part != full.end() && ++part != full.end() && *part == "dev";
}

std::optional<milliseconds> timeoutOf(std::string_view seconds) {
    if (seconds.empty()) return kDefaultTimeout;
    double value = 0;
    const char* end = seconds.data() + seconds.size();
    const auto [stop, error] = std::from_chars(seconds.data(), end, value);
    if (error != std::errc() || stop != end || !(value > 0) || value > kLongestTimeout)
        return std::nullopt;
    return milliseconds(std::max(1LL, std::llround(value * 1000)));
}

// As the setting is written, in any locale: "0.5 seconds".
std::string secondsText(milliseconds time) {
    char number[32];
    const auto end =
        std::to_chars(number, number + sizeof number, static_cast<double>(time.count()) / 1000).ptr;
    return std::string(number, end) + (time == std::chrono::seconds(1) ? " second" : " seconds");
}

// `waitStatus` as waitpid gave it, none when it could not (SIGCHLD ignored by whoever started us).
std::string howItEnded(std::optional<int> waitStatus) {
    if (!waitStatus) return "ended, with an exit status that cannot be told";
    if (WIFSIGNALED(*waitStatus))
        return "was ended by signal " + std::to_string(WTERMSIG(*waitStatus)) + " (" +
               strsignal(WTERMSIG(*waitStatus)) + ")";
    return "ended with status " + std::to_string(WEXITSTATUS(*waitStatus));
}

const char* conditionName(PrinterStatus condition) {
    return condition == PrinterStatus::outOfPaper ? "out of paper"
           : condition == PrinterStatus::timedOut ? "off line"
                                                  : "the printer reports an error";
}

int millisecondsUntil(std::chrono::steady_clock::time_point until) {
    const auto left = std::chrono::ceil<milliseconds>(until - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<milliseconds::rep>(left.count(), 0, 60'000));
}

} // namespace

PrinterStatus portCondition(int lpStatus) {
    if (lpStatus & LP_POUTPA) return PrinterStatus::outOfPaper;
    if (!(lpStatus & LP_PSELECD)) return PrinterStatus::timedOut;
    if (!(lpStatus & LP_PERRORP)) return PrinterStatus::ioError; // the error line is active low
    return PrinterStatus::ready;
}

SystemPrinter::SystemPrinter(BookFolder book, const char* destination)
    : SystemPrinter(std::move(book), destination, std::getenv("KARDELLO_PRINTER_TIMEOUT")) {}

SystemPrinter::SystemPrinter(BookFolder book, const char* destination, const char* timeoutSeconds,
                             const char* setting)
    : book_(std::move(book)), setting_(setting) {
    const std::string named = destination != nullptr ? destination : "";
    piped_ = named.starts_with('|');
    // A command's exit status is part of its job's end: whoever started us with SIGCHLD ignored
    // would have the system reap our commands before we could ask.
    if (piped_) std::signal(SIGCHLD, SIG_DFL);
    ownFile_ = named.empty();
    if (piped_)
        command_ = named.substr(1);
    else
        path_ = ownFile_ ? book_.dir / "printout.txt" : std::filesystem::path(named);
    destination_ = ownFile_ ? path_.string() : named;

    const std::string seconds = timeoutSeconds != nullptr ? timeoutSeconds : "";
    const auto timeout = timeoutOf(seconds);
    timeout_ = timeout.value_or(kDefaultTimeout);
    timeoutText_ = secondsText(timeout_);
    if (!timeout)
        timeoutProblem_ =
            "KARDELLO_PRINTER_TIMEOUT is no number of seconds above 0: \"" + seconds + "\"";
}

SystemPrinter::~SystemPrinter() {
    if (jobOpen_) endJob();
}

PrinterStatus SystemPrinter::beginJob() {
    if (jobOpen_) endJob();
    jobOpen_ = true;
    jobBegan_ = Clock::now();
    afterFormFeed_ = false;
    buffer_.clear();
    written_ = 0;
    madeFile_.reset();
    failure_.clear();
    failureLine_.clear();
    status_ = PrinterStatus::ready;
    if (!timeoutProblem_.empty()) return fail(PrinterStatus::ioError, timeoutProblem_);
    status_ = piped_ ? startCommand() : openPath();
    return status_;
}

PrinterStatus SystemPrinter::openPath() {
    // Non-blocking, so that a device that stops taking bytes cannot hold the program.
    const int flags =
        O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (ownFile_ ? O_NOFOLLOW : 0);
    // Another book's record file takes bytes as well as any file, and is then damaged.
    if (!ownFile_ && namedAsBookFile(path_, book_.fileNames))
        return fail(PrinterStatus::ioError, kBookFile);
    fd_ = ::open(path_.c_str(), flags);
    // Made only where nothing is; O_EXCL leaves a link to nothing as it is, its target unmade.
    bool made = false;
    if (fd_ < 0 && errno == ENOENT && !underDev(path_)) {
        fd_ = ::open(path_.c_str(), flags | O_CREAT | O_EXCL,
                     ownFile_ ? book_.newPrintoutMode : 0666);
        made = fd_ >= 0;
        if (fd_ < 0 && errno == EEXIST) errno = ENOENT;
    }
    if (fd_ < 0) {
        const int error = errno;
        if (error == ENOENT && underDev(path_))
            return fail(PrinterStatus::ioError, "no such printer device");
        if (error == ELOOP && ownFile_)
            return fail(PrinterStatus::ioError,
                        "it is a symbolic link, which a printout is never written through");
        return fail(PrinterStatus::ioError, std::strerror(error));
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return fail(PrinterStatus::ioError, std::strerror(errno));
    if (made) madeFile_ = FileId{st.st_dev, st.st_ino};
    if (isOneOf(st, book_.dir, book_.fileNames)) return fail(PrinterStatus::ioError, kBookFile);
    rawBytes_ = S_ISCHR(st.st_mode);
    int lpStatus = 0;
    port_ = rawBytes_ && ::ioctl(fd_, LPGETSTATUS, &lpStatus) == 0;
    return portFailure();
}

PrinterStatus SystemPrinter::startCommand() {
    rawBytes_ = false;
    port_ = false;
    if (command_.empty())
        return fail(PrinterStatus::ioError, setting_ + " names no command after the |");
    int input[2], errors[2];
    if (::pipe2(input, O_CLOEXEC) != 0) return fail(PrinterStatus::ioError, std::strerror(errno));
    if (::pipe2(errors, O_CLOEXEC) != 0) {
        const int error = errno;
        ::close(input[0]);
        ::close(input[1]);
        return fail(PrinterStatus::ioError, std::strerror(error));
    }

    // The command reads the job on its standard input; its output would only disturb the screen,
    // its standard error tells why it failed. Descriptors of ours (the book's files, the
    // terminal) stay ours.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // A command must find the usual signals, even if we were started with SIGPIPE ignored. In a
    // process group of its own, it is stopped with all it started.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, pipeSignal;
    sigemptyset(&none);
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &pipeSignal);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                              POSIX_SPAWN_SETPGROUP);

    char shell[] = "/bin/sh", option[] = "-c";
    char* argv[] = {shell, option, command_.data(), nullptr};
    const int spawned = ::posix_spawn(&child_, shell, &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(errors[1]);
    // Our copy of the read end lets the job's bytes wait in the pipe after the command has gone,
    // to be counted.
    unreadProbe_ = input[0];
    fd_ = input[1];
    errors_ = errors[0];
    if (spawned != 0) {
        child_ = -1;
        return fail(PrinterStatus::ioError,
                    std::string("cannot start /bin/sh: ") + std::strerror(spawned));
    }
    group_ = child_;
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    ::fcntl(errors_, F_SETFL, ::fcntl(errors_, F_GETFL) | O_NONBLOCK);
    // glibc 2.36 declares pidfd_open without C linkage for C++.
    childEnded_ = static_cast<int>(::syscall(SYS_pidfd_open, child_, 0));
    if (childEnded_ < 0)
        return fail(PrinterStatus::ioError,
                    std::string("cannot watch the command: ") + std::strerror(errno));
    return PrinterStatus::ready;
}

PrinterStatus SystemPrinter::send(unsigned char byte) {
    if (!jobOpen_) return PrinterStatus::ioError;
    if (status_ != PrinterStatus::ready) return status_;
    if (piped_) {
        // Line ends right after a form feed wait: if no other byte follows before the job's end,
        // they would only feed an empty sheet.
        if (afterFormFeed_ && (byte == kCarriageReturn || byte == kLineFeed)) {
            heldLineEnds_ += static_cast<char>(byte);
            return PrinterStatus::ready;
        }
        buffer_ += heldLineEnds_;
        heldLineEnds_.clear();
        afterFormFeed_ = byte == kFormFeed;
    }
    if (byte < 0x80 || rawBytes_)
        buffer_ += static_cast<char>(byte);
    else
        appendUtf8(buffer_, cp437ToUnicode(byte));
    if (buffer_.size() >= kBufferBytes) status_ = flushBuffer();
    return status_;
}

PrinterStatus SystemPrinter::endJob() {
    if (!jobOpen_) return PrinterStatus::ready;
    if (status_ == PrinterStatus::ready) status_ = flushBuffer();
    if (status_ == PrinterStatus::ready) status_ = piped_ ? waitForCommand() : closePath();
    heldLineEnds_.clear();
    jobOpen_ = false;
    return status_;
}

PrinterStatus SystemPrinter::flushBuffer() {
    const PipeSignalHeld held;
    std::string_view rest = buffer_;
    auto deadline = Clock::now() + timeout_;
    bool saidRoom = false;
    PrinterStatus status = PrinterStatus::ready;
    while (!rest.empty() && status == PrinterStatus::ready) {
        const ssize_t n = ::write(fd_, rest.data(), rest.size());
        if (n > 0) {
            rest.remove_prefix(static_cast<std::size_t>(n));
            written_ += static_cast<std::uint64_t>(n);
            deadline = Clock::now() + timeout_;
            saidRoom = false;
        } else if (n < 0 && errno == EAGAIN) {
            if (saidRoom) ::poll(nullptr, 0, kRetryMs);
            const Woken woken = await(POLLOUT, deadline);
            saidRoom = woken == Woken::ready;
            if (woken == Woken::ended) status = commandEnded(false);
            if (woken == Woken::timeUp) status = timedOut();
            if (woken == Woken::stopped) status = stopped();
        } else if (n == 0 || errno != EINTR) {
            status = writeFailed(n < 0 ? errno : EIO);
        }
    }
    buffer_.clear();
    return status;
}

SystemPrinter::Woken SystemPrinter::await(short events, Clock::time_point until, bool heard) {
    for (;;) {
        const auto now = Clock::now();
        if (heard && watch_ != nullptr &&
            !watch_->goOn(destination_, std::chrono::duration_cast<milliseconds>(now - jobBegan_)))
            return Woken::stopped;
        if (now >= until) return Woken::timeUp;
        const auto pass =
            heard && watch_ != nullptr ? std::min(until, now + kPrintWatchPass) : until;
        pollfd watched[] = {{fd_, events, 0}, {childEnded_, POLLIN, 0}, {errors_, POLLIN, 0}};
        if (::poll(watched, 3, millisecondsUntil(pass)) < 0 && errno != EINTR) return Woken::timeUp;
        if (watched[2].revents != 0) readErrors();
        if (watched[1].revents != 0) return Woken::ended;
        if (watched[0].revents != 0) return Woken::ready;
    }
}

void SystemPrinter::readErrors() {
    char bytes[1024];
    // Bounded, so that a command that never stops talking cannot keep us here.
    for (int reads = 0; errors_ >= 0 && reads < 64; ++reads) {
        const ssize_t n = ::read(errors_, bytes, sizeof bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break; // nothing more for now
        if (n == 0) {     // every writer has gone
            ::close(errors_);
            errors_ = -1;
            break;
        }
        errorTail_.append(bytes, static_cast<std::size_t>(n));
        if (errorTail_.size() > kErrorTailBytes)
            errorTail_.erase(0, errorTail_.size() - kErrorTailBytes);
    }
}

std::uint64_t SystemPrinter::unread() const {
    int bytes = 0;
    if (unreadProbe_ < 0 || ::ioctl(unreadProbe_, FIONREAD, &bytes) != 0 || bytes < 0) return 0;
    return static_cast<std::uint64_t>(bytes);
}

PrinterStatus SystemPrinter::closePath() {
    const int closed = ::close(fd_);
    fd_ = -1;
    return closed == 0 ? PrinterStatus::ready : fail(PrinterStatus::ioError, std::strerror(errno));
}

// The whole job is in the pipe: the command has the time-out to read on, and to end.
PrinterStatus SystemPrinter::waitForCommand() {
    ::close(fd_); // the end of the job for the command
    fd_ = -1;
    auto deadline = Clock::now() + timeout_;
    std::uint64_t left = unread();
    for (;;) {
        const Woken woken = await(0, std::min(deadline, Clock::now() + kReadCheck));
        if (woken == Woken::ended) return commandEnded(true);
        if (woken == Woken::stopped) return stopped();
        if (const std::uint64_t now = unread(); now < left) {
            left = now;
            deadline = Clock::now() + timeout_;
        } else if (Clock::now() >= deadline) {
            return timedOut();
        }
    }
}

PrinterStatus SystemPrinter::commandEnded(bool wholeJob) {
    reap();
    readErrors();
    const std::uint64_t left = unread();
    if (wholeJob && left == 0 && exitStatus_ && WIFEXITED(*exitStatus_) &&
        WEXITSTATUS(*exitStatus_) == 0) {
        closeAll();
        return PrinterStatus::ready;
    }
    std::string cause = "the command " + howItEnded(exitStatus_);
    if (!wholeJob) cause += " before the end of the printout";
    if (left > 0)
        cause += ", having read only " + std::to_string(written_ - left) + " of the " +
                 std::to_string(written_) + " bytes sent to it";
    // A command that fails says why itself, better than its status does (lp: "The printer or
    // class does not exist").
    const bool failedItself =
        exitStatus_ && !(WIFEXITED(*exitStatus_) && WEXITSTATUS(*exitStatus_) == 0);
    const std::vector<std::string_view> said = saidLines();
    return fail(PrinterStatus::ioError, cause + commandSaid(),
                failedItself && !said.empty() ? said.back() : std::string_view());
}

PrinterStatus SystemPrinter::timedOut() {
    if (!piped_) {
        if (const PrinterStatus port = portFailure(); port != PrinterStatus::ready) return port;
        return fail(PrinterStatus::timedOut, "it took no bytes for " + timeoutText_ + portStatus());
    }
    const bool allRead = fd_ < 0 && unread() == 0;
    stopCommand();
    return fail(PrinterStatus::timedOut,
                (allRead ? "the command read the whole printout but did not end within "
                         : "the command took no bytes for ") +
                    timeoutText_ + ", and was stopped" + commandSaid());
}

PrinterStatus SystemPrinter::stopped() {
    // What had gone out when the user stopped: a command may have passed some of it on.
    const std::uint64_t out = written_ - (piped_ ? std::min(written_, unread()) : 0);
    return fail(PrinterStatus::stopped, "stopped at your request, after " + std::to_string(out) +
                                            (piped_ ? (out == 1 ? " byte read by the command"
                                                                : " bytes read by the command")
                                                    : (out == 1 ? " byte" : " bytes")));
}

PrinterStatus SystemPrinter::writeFailed(int error) {
    if (const PrinterStatus port = portFailure(); port != PrinterStatus::ready) return port;
    return fail(PrinterStatus::ioError, std::strerror(error) + portStatus());
}

PrinterStatus SystemPrinter::portFailure() {
    int lpStatus = 0;
    if (!port_ || ::ioctl(fd_, LPGETSTATUS, &lpStatus) != 0) return PrinterStatus::ready;
    const PrinterStatus condition = portCondition(lpStatus);
    if (condition == PrinterStatus::ready) return condition;
    return fail(condition, conditionName(condition) + portStatus());
}

std::string SystemPrinter::portStatus() const {
    int lpStatus = 0;
    if (!port_ || ::ioctl(fd_, LPGETSTATUS, &lpStatus) != 0) return "";
    char bits[32];
    std::snprintf(bits, sizeof bits, " (port status 0x%02x)", lpStatus & 0xFF);
    return bits;
}

void SystemPrinter::stopCommand() {
    if (group_ <= 0) return;
    ::kill(-group_, SIGTERM);
    ::kill(-group_, SIGCONT); // a stopped command could not act on SIGTERM
    const auto until = Clock::now() + kGraceTime;
    while (groupRuns(group_) && Clock::now() < until) {
        if (child_ > 0 &&
            await(0, std::min(until, Clock::now() + kGroupCheck), false) == Woken::ended)
            reap();
        else if (child_ <= 0)
            ::poll(nullptr, 0, static_cast<int>(kGroupCheck.count()));
    }
    if (groupRuns(group_)) ::kill(-group_, SIGKILL);
    group_ = -1;
    reap();
    readErrors();
}

void SystemPrinter::reap() {
    if (child_ <= 0) return;
    int how = 0;
    pid_t reaped;
    while ((reaped = ::waitpid(child_, &how, 0)) < 0 && errno == EINTR) {
    }
    exitStatus_ = reaped == child_ ? std::optional(how) : std::nullopt;
    child_ = -1;
}

std::vector<std::string_view> SystemPrinter::saidLines() const {
    std::vector<std::string_view> lines;
    std::string_view rest = errorTail_;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// The last lines of the command's standard error, as "; it said: FIRST / SECOND".
std::string SystemPrinter::commandSaid() const {
    const std::vector<std::string_view> lines = saidLines();
    if (lines.empty()) return "";
    std::string said = "; it said: ";
    const std::size_t first = lines.size() - std::min(lines.size(), kErrorTailLines);
    for (std::size_t i = first; i < lines.size(); ++i)
        said += (i > first ? " / " : "") + std::string(lines[i]);
    return said;
}

PrinterStatus SystemPrinter::fail(PrinterStatus status, const std::string& cause,
                                  std::string_view inShort) {
    status_ = status;
    failure_ = "cannot print to " + destination_ + ": " + cause;
    // A long command would leave no room for the cause on the line.
    const std::string named = destination_.size() <= kLineDestination
                                  ? destination_
                                  : destination_.substr(0, kLineDestination - 3) + "...";
    failureLine_ = named + ": " + std::string(inShort.empty() ? cause : inShort);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    // What the command started may outlive it, holding the job or the printer.
    stopCommand();
    closeAll();
    // A printout that was never there before a failed job is none: an empty or cut-off file
    // would only pass for one.
    struct stat st {};
    if (madeFile_ && ::lstat(path_.c_str(), &st) == 0 && st.st_dev == madeFile_->device &&
        st.st_ino == madeFile_->inode)
        ::unlink(path_.c_str());
    madeFile_.reset();
    return status;
}

void SystemPrinter::closeAll() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    group_ = -1; // a job that went well leaves what its command started alone
    for (int* fd : {&childEnded_, &errors_, &unreadProbe_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
    errorTail_.clear();
}

} // namespace platform
