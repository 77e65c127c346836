#include "store/commit_journal.hpp"

#include "platform/run_failure.hpp"
#include "store/book_files.hpp"
#include "store/file_io.hpp"
#include "store/record_file.hpp"
#include "store/sort_index.hpp"
#include "store/user_data.hpp"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHead = "kardello commit 2\n";
// Earlier versions: each line a file's path, a tab and its temporary's path.
constexpr std::string_view kOldHead = "kardello commit 1\n";
constexpr std::string_view kEnd = "end\n";
// A journal names four files at most; anything much longer is no journal of ours.
constexpr std::size_t kLongestJournal = 64 * 1024;

constexpr std::array<std::string_view, 4> kCommittedNames = {kUserDataFile, kSortIndexFile,
                                                             kRecordFile, kSyncStateName};

bool isLink(const fs::path& file) {
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// A name from the journal as the message shows it: quoted, control codes as '?', not too long.
std::string shown(std::string_view name) {
    std::string text = "\"";
    for (const char c : name.substr(0, 80))
        text += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    return text + (name.size() > 80 ? "...\"" : "\"");
}

[[noreturn]] void refuse(const fs::path& dir, const std::string& what, std::string_view advice) {
    throw platform::RunFailure("the journal of an unfinished save, " +
                               (dir / kJournalFile).string() + ", " + what +
                               "; no file was changed. " + std::string(advice));
}

constexpr std::string_view kFromElsewhere =
    "Remove .kardello-commit if it came with the folder from elsewhere";

std::string checkedName(const fs::path& dir, std::string_view name) {
    if (!isCommittedName(name))
        refuse(dir, "names " + shown(name) + ", which is no file of this book", kFromElsewhere);
    if (!isBookFile(name) && isLink(dir / name))
        refuse(dir, "names " + shown(name) + ", a symbolic link (only the book's own files may be)",
               kFromElsewhere);
    return std::string(name);
}

bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    return a.filename() == b.filename() && fs::equivalent(a.parent_path(), b.parent_path(), error);
}

// An earlier version's line, taken where it names one of this folder's files and its temporary.
std::string nameOfOldLine(const fs::path& dir, std::string_view line) {
    const auto tab = line.find('\t');
    const fs::path file(line.substr(0, tab));
    const std::string_view temporary =
        tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
    for (std::string_view name : kCommittedNames) {
        if ((!isBookFile(name) && isLink(dir / name)) || !sameFile(file, committedFile(dir, name)))
            continue;
        if (temporary != temporaryFor(file).native())
            refuse(dir,
                   "names " + shown(temporary) + " as the new " + std::string(name) +
                       ", which is no temporary file of this book",
                   kFromElsewhere);
        return std::string(name);
    }
    refuse(dir, "names " + shown(file.native()) + ", which is no file of the book here",
           "If an earlier Kardello began that save before the book was moved, open the book "
           "once where it was; if the folder came from elsewhere, remove .kardello-commit");
}

// The journal's bytes: a plain file, read without following a link and without waiting.
std::optional<std::string> journalBytes(const fs::path& dir) {
    const fs::path journal = dir / kJournalFile;
    struct stat st {};
    if (::lstat(journal.c_str(), &st) != 0) {
        if (errno == ENOENT) return std::nullopt;
        fileFailure("cannot look at", journal);
    }
    if (!S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > kLongestJournal)
        refuse(dir, S_ISREG(st.st_mode) ? "is too long to be one" : "is no plain file",
               kFromElsewhere);
    const OpenFile open{::open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    if (open.fd < 0) fileFailure("cannot open", journal);
    std::string bytes = readUpTo(open.fd, kLongestJournal, journal);
    if (bytes.size() > kLongestJournal) refuse(dir, "is too long to be one", kFromElsewhere);
    return bytes;
}

} // namespace

bool isCommittedName(std::string_view name) {
    for (std::string_view committed : kCommittedNames)
        if (name == committed) return true;
    return false;
}

fs::path committedFile(const fs::path& dir, std::string_view name) {
    if (isBookFile(name)) return followLinks(dir / name);
    const fs::path file = dir / name;
    if (isLink(file))
        throw platform::RunFailure("cannot save " + file.string() +
                                   ": it is a symbolic link, and only the book's own files may be");
    return file;
}

fs::path temporaryFor(const fs::path& file) {
    const std::string original = file.filename().string();
    const fs::path dir = file.parent_path();
    std::string name = "." + original + ".new";
    // A name near the file system's limit (a card's, say) would give a temporary name beyond it:
    // such a one is named by a hash of the name instead, the same every time.
    const long limit = ::pathconf(dir.empty() ? "." : dir.c_str(), _PC_NAME_MAX);
    if (name.size() > static_cast<std::size_t>(limit > 0 ? limit : 255)) {
        std::uint64_t hash = 14695981039346656037u; // FNV-1a
        for (const char c : original)
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
        name = ".kardello-" + std::string(hex) + ".new";
    }
    return dir / name;
}

std::string journalText(const std::vector<std::string_view>& names) {
    std::string text(kHead);
    for (std::string_view name : names)
        (text += name) += "\n";
    return text += kEnd;
}

std::optional<Journal> readJournal(const fs::path& dir) {
    const std::optional<std::string> bytes = journalBytes(dir);
    if (!bytes) return std::nullopt;
    std::string_view text = *bytes;
    Journal journal;
    // Cut short within its first line: it names nothing yet.
    if (text.size() < kHead.size() && (kHead.starts_with(text) || kOldHead.starts_with(text)))
        return journal;
    const bool old = text.starts_with(kOldHead);
    if (!old && !text.starts_with(kHead)) refuse(dir, "does not read as one", kFromElsewhere);
    text.remove_prefix(kHead.size());
    for (;;) {
        if (text == kEnd) {
            journal.whole = true;
            break;
        }
        const auto end = text.find('\n');
        if (end == std::string_view::npos) break; // its last line cut short: never decided
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        journal.names.push_back(old ? nameOfOldLine(dir, line) : checkedName(dir, line));
    }
    // A rename could only move a file of someone else's into the book.
    for (const std::string& name : journal.names) {
        struct stat st {};
        const fs::path temporary = temporaryFor(committedFile(dir, name));
        if (::lstat(temporary.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            refuse(dir, "would rename " + temporary.string() + ", which is no plain file",
                   kFromElsewhere);
    }
    return journal;
}

} // namespace store
