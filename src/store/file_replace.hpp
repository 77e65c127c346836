#pragma once

// How the store replaces a file whole: its new bytes written beside it, then renamed over it.
// The store's own: the commit, the sync's card batch and the record file's copy use it.

#include <csignal>
#include <filesystem>
#include <string_view>
#include <sys/types.h>

namespace store {

// A closed window or a Ctrl+C during a save takes effect once the save is over, so that it leaves
// no temporary behind and no commit half made.
class SignalHold {
public:
    SignalHold();
    ~SignalHold();
    SignalHold(const SignalHold&) = delete;
    SignalHold& operator=(const SignalHold&) = delete;

private:
    sigset_t previous_{};
};

// A file and the temporary that holds its new bytes.
struct Replacement {
    std::filesystem::path target;
    std::filesystem::path temporary;
};

// Removes the file, keeping errno for the failure being reported.
void removeFile(const std::filesystem::path& file);

// A rename or a removal reaches the disk only with its folder. EINVAL: the file system has no
// flush of a folder, and nothing more can be done for it.
void syncDirectory(const std::filesystem::path& dir);

// A file the program makes for the user (a letter, a card) is never written through a symbolic
// link at its name: the link could lead to any file of theirs. A RunFailure says so.
void refuseLink(const std::filesystem::path& file);

// Renaming would replace a file the user made read-only; writing it in place would fail. And what
// cannot be renamed over, or have its temporary made beside it, must be found before a commit is
// decided.
void checkReplaceable(const std::filesystem::path& target);

// Writes the new contents beside the file they replace (temporaryFor), with its mode and owner; a
// new file gets `newMode`, as the umask allows. Flushed unless `flush` is false, which is only for
// bytes that something already on the disk holds (a journal) or that are flushed together later.
std::filesystem::path writeTemporary(const std::filesystem::path& target, std::string_view bytes,
                                     mode_t newMode = 0666, bool flush = true);

} // namespace store
