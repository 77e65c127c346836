#include "store/file_batch.hpp"

#include "platform/run_failure.hpp"
#include "store/commit.hpp"
#include "store/commit_journal.hpp"
#include "store/file_io.hpp"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace store {

namespace fs = std::filesystem;

namespace {

// A closed window or a Ctrl+C waits until the files are written, so that it leaves no temporary.
class SignalHold {
public:
    SignalHold() {
        sigset_t held;
        sigemptyset(&held);
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            sigaddset(&held, s);
        sigprocmask(SIG_BLOCK, &held, &previous_);
    }
    ~SignalHold() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    SignalHold(const SignalHold&) = delete;
    SignalHold& operator=(const SignalHold&) = delete;

private:
    sigset_t previous_{};
};

struct Replacement {
    fs::path target;
    fs::path temporary;
};

void removeFile(const fs::path& file) {
    const int reason = errno;
    ::unlink(file.c_str());
    errno = reason;
}

// Writes the new contents beside the file, with its mode and owner, unflushed: the batch flushes
// them all at once.
fs::path writeTemporary(const fs::path& target, std::string_view bytes, mode_t newMode) {
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && ::access(target.c_str(), W_OK) != 0)
        fileFailure("cannot write the read-only file", target);
    if (exists && !S_ISREG(old.st_mode)) {
        errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
        fileFailure("cannot replace", target);
    }
    const fs::path temporary = temporaryFor(target);
    ::unlink(temporary.c_str()); // left by a run that was stopped
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, newMode);
    if (fd < 0) fileFailure("cannot create a temporary file for", target);
    try {
        if (exists) {
            if (::fchmod(fd, old.st_mode & 07777) != 0)
                fileFailure("cannot give the mode of the old file to", target);
            if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
                (void)::fchown(fd, old.st_uid, old.st_gid); // allowed only to some users
        }
        writeAt(fd, bytes, 0, target);
    } catch (...) {
        ::close(fd);
        removeFile(temporary);
        throw;
    }
    if (::close(fd) != 0) {
        removeFile(temporary);
        fileFailure("cannot close", target);
    }
    return temporary;
}

} // namespace

void replaceOwnFiles(const fs::path& dir, std::span<const OwnFile> files, const fs::path& bookDir) {
    const SignalHold hold;
    const mode_t mode = newFileMode(bookDir);
    std::vector<Replacement> replacements;
    std::size_t renamed = 0;
    try {
        for (const OwnFile& file : files) {
            const fs::path target = dir / file.name;
            struct stat st {};
            if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
                throw platform::RunFailure(
                    target.string() +
                    " is a symbolic link, which Kardello does not write through (it could lead to "
                    "any file of yours): remove it");
            replacements.push_back({target, writeTemporary(target, file.bytes, mode)});
        }
        const OpenFile folder{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
        if (folder.fd < 0) fileFailure("cannot open the folder", dir);
        // One flush of the file system for all the new files: each is on the disk before any
        // rename can make it visible.
        if (!replacements.empty() && ::syncfs(folder.fd) != 0) fileFailure("cannot flush", dir);
        for (; renamed < replacements.size(); ++renamed) {
            const Replacement& r = replacements[renamed];
            if (::rename(r.temporary.c_str(), r.target.c_str()) != 0)
                fileFailure("cannot replace", r.target);
        }
        // Also with nothing renamed: what the caller read of the folder is on the disk before it
        // relies on it. EINVAL: the file system has no flush of a folder.
        if (::fsync(folder.fd) != 0 && errno != EINVAL) fileFailure("cannot flush the folder", dir);
    } catch (...) {
        for (std::size_t i = renamed; i < replacements.size(); ++i)
            removeFile(replacements[i].temporary);
        throw;
    }
}

} // namespace store
