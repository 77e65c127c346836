/*
 * Holds the steps that replace a file by renaming a finished temporary over it. writeTemporary
 * runs checkReplaceable, writes the new bytes and returns the temporary's path; the rename is the
 * caller's, and syncDirectory after it flushes the folder. fileFailure takes its reason from
 * errno, so cleanup before it must leave errno alone.
 */
#include "store/file_replace.hpp"

#include "platform/run_failure.hpp"
#include "store/commit_journal.hpp"
#include "store/file_io.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store {

namespace fs = std::filesystem;

SignalHold::SignalHold() {
    sigset_t held;
    sigemptyset(&held);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaddset(&held, s);
    sigprocmask(SIG_BLOCK, &held, &previous_);
}

SignalHold::~SignalHold() {
    // Puts back the saved mask instead of unblocking the four signals, so a hold inside another
    // leaves them blocked until the outer one ends.
    sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

void removeFile(const fs::path& file) {
    const int reason = errno;
    ::unlink(file.c_str());
    errno = reason;
}

void syncDirectory(const fs::path& dir) {
    // A bare file name has an empty parent path, which open would refuse.
    const fs::path folder = dir.empty() ? fs::path(".") : dir;
    const OpenFile open{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (open.fd < 0) fileFailure("cannot open the folder", folder);
    if (::fsync(open.fd) != 0 && errno != EINVAL) fileFailure("cannot flush the folder", folder);
}

void refuseLink(const fs::path& file) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        throw platform::RunFailure(file.string() +
                                   " is a symbolic link, which Kardello does not write through "
                                   "(it could lead to any file of yours): remove it");
}

void checkReplaceable(const fs::path& target) {
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && ::access(target.c_str(), W_OK) != 0)
        fileFailure("cannot write the read-only file", target);
    if (exists && !S_ISREG(old.st_mode)) {
        // stat succeeded, so errno holds no reason yet; it is set here for the message.
        errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
        fileFailure("cannot replace", target);
    }
    if (::access(temporaryFor(target).parent_path().c_str(), W_OK) != 0)
        fileFailure("cannot create a temporary file for", target);
}

fs::path writeTemporary(const fs::path& target, std::string_view bytes, mode_t newMode,
                        bool flush) {
    checkReplaceable(target);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    const fs::path temporary = temporaryFor(target);
    ::unlink(temporary.c_str()); // left by a save that was interrupted
    // O_EXCL makes this fail if anything, even a link, stands at the name again after the unlink.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, newMode);
    if (fd < 0) fileFailure("cannot create a temporary file for", target);
    try {
        // The umask trims the mode given to open (0666 under 022 becomes 0644) but not the one
        // given to fchmod; 07777 drops the file type bits.
        if (exists) {
            // A private book stays private.
            if (::fchmod(fd, old.st_mode & 07777) != 0)
                fileFailure("cannot give the mode of the old file to", target);
            if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
                (void)::fchown(fd, old.st_uid, old.st_gid); // allowed only to some users
        }
        writeAt(fd, bytes, 0, target);
        if (flush && ::fsync(fd) != 0) fileFailure("cannot flush", target);
    } catch (...) {
        ::close(fd);
        removeFile(temporary);
        throw;
    }
    // close can still report a failed write. It stands outside the try, so the handler cannot
    // close the descriptor a second time.
    if (::close(fd) != 0) {
        removeFile(temporary);
        fileFailure("cannot close", target);
    }
    return temporary;
}

} // namespace store
