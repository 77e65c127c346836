#include "platform/system_printer.hpp"

#include "platform/cp437.hpp"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <linux/lp.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

constexpr std::size_t kBufferBytes = 4096;
constexpr unsigned char kLineFeed = 10;
constexpr unsigned char kFormFeed = 12;
constexpr unsigned char kCarriageReturn = 13;

// Writes all of bytes; 0, or the errno of the failure. SIGPIPE is blocked around the write and a
// SIGPIPE it raised is taken back, so that a command that stops reading is an EPIPE here and
// never ends the program. Blocking it only here, rather than ignoring it for the whole process,
// leaves every other part of the program and every command we start with the usual SIGPIPE.
int writeAll(int fd, std::string_view bytes) {
    sigset_t pipeSignal, previous, pending;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    sigpending(&pending);
    const bool pendingBefore = sigismember(&pending, SIGPIPE) == 1;
    int error = 0;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    if (error == EPIPE && !pendingBefore) {
        const timespec zero{};
        while (sigtimedwait(&pipeSignal, nullptr, &zero) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return error;
}

// Whether the open file is one of the book's own (kdl.kdl, Order.kdl, ...), under any name.
bool isBookFile(const struct stat& opened, const std::filesystem::path& bookDir) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(bookDir, error)) {
        struct stat st {};
        if (entry.path().extension() == ".kdl" && ::stat(entry.path().c_str(), &st) == 0 &&
            st.st_dev == opened.st_dev && st.st_ino == opened.st_ino)
            return true;
    }
    return false;
}

// The permissions of a new printout: those of the record file, as the umask allows them.
mode_t newFileMode(const std::filesystem::path& bookDir) {
    struct stat st {};
    return ::stat((bookDir / "kdl.kdl").c_str(), &st) == 0 ? st.st_mode & 0666 : 0666;
}

} // namespace

PrinterStatus portCondition(int lpStatus) {
    if (lpStatus & LP_POUTPA) return PrinterStatus::outOfPaper;
    if (!(lpStatus & LP_PSELECD)) return PrinterStatus::timedOut;
    if (!(lpStatus & LP_PERRORP)) return PrinterStatus::ioError; // the error line is active low
    return PrinterStatus::ready;
}

SystemPrinter::SystemPrinter(std::filesystem::path bookDir, const char* destination)
    : bookDir_(std::move(bookDir)) {
    const std::string named = destination != nullptr ? destination : "";
    piped_ = named.starts_with('|');
    ownFile_ = named.empty();
    if (piped_)
        command_ = named.substr(1);
    else
        path_ = ownFile_ ? bookDir_ / "printout.txt" : std::filesystem::path(named);
}

SystemPrinter::~SystemPrinter() {
    if (jobOpen_) endJob();
}

PrinterStatus SystemPrinter::beginJob() {
    if (jobOpen_) endJob();
    jobOpen_ = true;
    afterFormFeed_ = false;
    status_ = piped_ ? startCommand() : openPath();
    return status_;
}

PrinterStatus SystemPrinter::openPath() {
    const int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY;
    fd_ = ownFile_ ? ::open(path_.c_str(), flags | O_NOFOLLOW, newFileMode(bookDir_))
                   : ::open(path_.c_str(), flags, 0666);
    if (fd_ < 0) return PrinterStatus::ioError;
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || isBookFile(st, bookDir_)) return fail(PrinterStatus::ioError);
    rawBytes_ = S_ISCHR(st.st_mode);
    int lpStatus = 0;
    port_ = rawBytes_ && ::ioctl(fd_, LPGETSTATUS, &lpStatus) == 0;
    if (port_ && portCondition(lpStatus) != PrinterStatus::ready)
        return fail(portCondition(lpStatus));
    return PrinterStatus::ready;
}

PrinterStatus SystemPrinter::startCommand() {
    rawBytes_ = false;
    port_ = false;
    if (command_.empty()) return PrinterStatus::ioError;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return PrinterStatus::ioError;

    // The command reads the job on its standard input; its output would only disturb the screen.
    // Descriptors of ours (the book's files, the terminal) stay ours.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // A command must find the usual signals, even if we were started with SIGPIPE ignored.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, pipeSignal;
    sigemptyset(&none);
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &pipeSignal);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    char shell[] = "/bin/sh", option[] = "-c";
    char* argv[] = {shell, option, command_.data(), nullptr};
    const int spawned = ::posix_spawn(&child_, shell, &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[0]);
    if (spawned != 0) {
        child_ = -1;
        ::close(ends[1]);
        return PrinterStatus::ioError;
    }
    fd_ = ends[1];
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
    return buffer_.size() < kBufferBytes ? PrinterStatus::ready : flushBuffer();
}

PrinterStatus SystemPrinter::endJob() {
    if (!jobOpen_) return PrinterStatus::ready;
    if (status_ == PrinterStatus::ready) status_ = flushBuffer();
    if (status_ == PrinterStatus::ready) status_ = release();
    heldLineEnds_.clear();
    jobOpen_ = false;
    return status_;
}

PrinterStatus SystemPrinter::flushBuffer() {
    const int error = writeAll(fd_, buffer_);
    buffer_.clear();
    if (error == 0) return PrinterStatus::ready;
    int lpStatus = 0;
    if (port_ && ::ioctl(fd_, LPGETSTATUS, &lpStatus) == 0 &&
        portCondition(lpStatus) != PrinterStatus::ready)
        return fail(portCondition(lpStatus));
    return fail(PrinterStatus::ioError);
}

PrinterStatus SystemPrinter::fail(PrinterStatus status) {
    release();
    status_ = status;
    return status;
}

PrinterStatus SystemPrinter::release() {
    PrinterStatus status = PrinterStatus::ready;
    if (fd_ >= 0 && ::close(fd_) != 0) status = PrinterStatus::ioError;
    fd_ = -1;
    if (child_ > 0) {
        int how = 0;
        pid_t reaped;
        while ((reaped = ::waitpid(child_, &how, 0)) < 0 && errno == EINTR) {
        }
        if (reaped != child_ || !WIFEXITED(how) || WEXITSTATUS(how) != 0)
            status = PrinterStatus::ioError;
        child_ = -1;
    }
    return status;
}

} // namespace platform
