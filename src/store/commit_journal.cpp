/*
 * Turns the contents of a commit into journal text and reads such text back, telling a decided
 * commit from one that never happened and from a journal that must not be acted on. readJournal
 * gets the bytes from journalBytes, tells the version by the first line and, for version 3,
 * matches the checksum before readBody splits the entries. Names pass checkedName or nameOfOldLine
 * before they enter a Journal, and temporaryFor derives from a file's path where its new bytes
 * wait. Writer and reader share no state and agree only through the text format, so a change to
 * journalText needs its match in readBody.
 */
#include "store/commit_journal.hpp"

#include "platform/run_failure.hpp"
#include "store/book_files.hpp"
#include "store/file_io.hpp"
#include "store/record_file.hpp"
#include "store/sort_index.hpp"
#include "store/user_data.hpp"

#include <algorithm>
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

// The three heads have the same length, 18 bytes, and readJournal relies on it when it strips
// either old head with one call.
constexpr std::string_view kHead = "kardello commit 3\n";
// Earlier versions: names only, each file's new bytes in its temporary.
constexpr std::string_view kHead2 = "kardello commit 2\n";
// Earlier versions: each line a file's path, a tab and its temporary's path.
constexpr std::string_view kOldHead = "kardello commit 1\n";
constexpr std::string_view kEnd = "end\n";
// The trailing space sets the checksum line of version 3 apart from the bare "end" line of the
// earlier versions.
constexpr std::string_view kSumLine = "end ";
constexpr std::string_view kMoved = "moved";
// A journal holds the bytes of three small files at most (an order of 500 names is 2 KB); anything
// much longer is no journal of ours.
constexpr std::size_t kLongestJournal = 64 * 1024;

// A closed list, compared byte for byte: a path or any other name in a journal matches none of
// these and is refused.
constexpr std::array<std::string_view, 4> kCommittedNames = {kUserDataFile, kSortIndexFile,
                                                             kRecordFile, kSyncStateName};

// lstat looks at the link itself, so a dangling link counts too; a missing file, or one lstat
// fails on, does not.
bool isLink(const fs::path& file) {
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// A name from the journal as the message shows it: quoted, control codes as '?', not too long.
std::string shown(std::string_view name) {
    std::string text = "\"";
    // The cast keeps bytes from 0x80 up, as in UTF-8 names, from comparing as negative and turning
    // into '?'.
    for (const char c : name.substr(0, 80))
        text += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    return text + (name.size() > 80 ? "...\"" : "\"");
}

// Throws on every path, which is why nameOfOldLine can end on a call to it without returning a
// name. The file only chooses the wording and the path shown.
[[noreturn]] void refuse(const fs::path& dir, const std::string& what, std::string_view advice,
                         std::string_view file = kJournalFile) {
    const std::string_view whose = file == kDoneJournalFile ? "the journal of the last save, kept "
                                                              "until the next, "
                                                            : "the journal of an unfinished save, ";
    throw platform::RunFailure(std::string(whose) + (dir / file).string() + ", " + what +
                               "; no file was changed. " + std::string(advice));
}

constexpr std::string_view kFromElsewhere =
    "Remove .kardello-commit if it came with the folder from elsewhere";
constexpr std::string_view kDoneFromElsewhere =
    "Remove .kardello-done if it came with the folder from elsewhere";

std::string_view fromElsewhere(std::string_view file) {
    return file == kDoneJournalFile ? kDoneFromElsewhere : kFromElsewhere;
}

// Returns a copy, since the view points into journal text that is gone once readJournal returns.
std::string checkedName(const fs::path& dir, std::string_view name) {
    if (!isCommittedName(name))
        refuse(dir, "names " + shown(name) + ", which is no file of this book", kFromElsewhere);
    if (!isBookFile(name) && isLink(dir / name))
        refuse(dir, "names " + shown(name) + ", a symbolic link (only the book's own files may be)",
               kFromElsewhere);
    return std::string(name);
}

// Compares the last component as text and the folders by identity, so another spelling of the same
// folder still matches and the file itself need not exist. A folder that cannot be looked at makes
// equivalent return false.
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
        // The link test comes first because committedFile throws for a linked file that is not one
        // of the book's, which would end the search even when the line names another file.
        if ((!isBookFile(name) && isLink(dir / name)) || !sameFile(file, committedFile(dir, name)))
            continue;
        // The path must equal, byte for byte, the one temporaryFor derives from the file as the
        // line spells it; a line without a tab has an empty temporary and fails here.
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
std::optional<std::string> journalBytes(const fs::path& dir, std::string_view file) {
    const fs::path journal = dir / file;
    struct stat st {};
    if (::lstat(journal.c_str(), &st) != 0) {
        // Only ENOENT means that there is no journal; any other error must not pass for "nothing
        // to recover".
        if (errno == ENOENT) return std::nullopt;
        fileFailure("cannot look at", journal);
    }
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1 ||
        static_cast<std::size_t>(st.st_size) > kLongestJournal)
        refuse(dir,
               !S_ISREG(st.st_mode) ? "is no plain file"
               : st.st_nlink != 1   ? "is linked to another file as well"
                                    : "is too long to be one",
               fromElsewhere(file), file);
    // O_NOFOLLOW and O_NONBLOCK cover a name replaced since the lstat above: a link is not
    // followed, and a FIFO does not hold up the open.
    const OpenFile open{::open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    if (open.fd < 0) fileFailure("cannot open", journal);
    std::string bytes = readUpTo(open.fd, kLongestJournal, journal);
    // The length is tested again on what was read, as the file may have grown since lstat.
    if (bytes.size() > kLongestJournal)
        refuse(dir, "is too long to be one", fromElsewhere(file), file);
    return bytes;
}

} // namespace

bool isCommittedName(std::string_view name) {
    for (std::string_view committed : kCommittedNames)
        if (name == committed) return true;
    return false;
}

// temporaryFor works from this path, so a linked book file's temporary lies in the target's
// folder; a rename from another file system would fail.
fs::path committedFile(const fs::path& dir, std::string_view name) {
    if (isBookFile(name)) return followLinks(dir / name);
    const fs::path file = dir / name;
    if (isLink(file))
        throw platform::RunFailure("cannot save " + file.string() +
                                   ": it is a symbolic link, and only the book's own files may be");
    return file;
}

// Must give the same result for the same path on every run: a later start finds a stopped commit's
// temporaries by computing their names again.
fs::path temporaryFor(const fs::path& file) {
    const std::string original = file.filename().string();
    const fs::path dir = file.parent_path();
    std::string name = "." + original + ".new";
    // A name near the file system's limit (a card's, say) would give a temporary name beyond it:
    // such a one is named by a hash of the name instead, the same every time.
    const long limit = ::pathconf(dir.empty() ? "." : dir.c_str(), _PC_NAME_MAX);
    // The dot and ".new" add 5 bytes, so with a limit of 255 a name of 250 bytes still fits and
    // one of 251 gets the hashed form, which is 30 bytes long. When pathconf gives no limit, 255
    // is assumed.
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

// The result is stored in journals, so another constant or order of steps would make those already
// on disk fail their checksum. The multiplication wraps modulo 2^64, and the cast gives the same
// hash whether char is signed or not.
std::uint64_t journalHash(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037u; // FNV-1a
    for (const char c : bytes)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    return hash;
}

namespace {

// Zero-padded to 16 lower-case digits, the only form fromHex accepts: 255 becomes
// "00000000000000ff".
std::string hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Exactly 16 digits fill the 64 bits, so the shifts lose nothing. The "-" of a new file also gives
// nothing here, and readBody tells it from damage.
std::optional<std::uint64_t> fromHex(std::string_view text) {
    if (text.size() != 16) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return std::nullopt;
        value = value << 4 | static_cast<unsigned>(digit);
    }
    return value;
}

// Six digits at most keep the value to 999999, so neither the sum here nor the "+ 1" in readBody
// can overflow.
std::optional<std::size_t> fromDecimal(std::string_view text) {
    if (text.empty() || text.size() > 6) return std::nullopt;
    std::size_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    return value;
}

// The body of a version 3 journal, its checksum already matched. What no commit of ours writes is
// refused as an earlier version's nonsense is.
Journal readBody(const fs::path& dir, std::string_view text, std::string_view file) {
    Journal journal;
    journal.whole = true;
    while (!text.empty()) {
        const auto end = text.find('\n');
        if (end == std::string_view::npos)
            refuse(dir, "does not read as one", kFromElsewhere, file);
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        const auto space = line.find(' ');
        const std::string name = checkedName(dir, line.substr(0, space));
        const std::string_view rest =
            space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        // Tested before the other form, with no ambiguity: a small file's entry goes on with a
        // digit, never with "m".
        if (rest.starts_with(kMoved)) {
            // "moved LENGTH HASH": the new bytes wait in the file's temporary.
            const std::string_view what = rest.substr(kMoved.size());
            // The search starts past the leading space. In " 135540 04c3b1d2e5f6a7b8" gap is 7, so
            // the length is the 6 characters from 1 and the hash starts at 8.
            const auto gap = what.find(' ', 1);
            const std::optional<std::size_t> length =
                what.starts_with(' ') ? fromDecimal(what.substr(1, gap - 1)) : std::nullopt;
            const std::optional<std::uint64_t> hash =
                gap == std::string_view::npos ? std::nullopt : fromHex(what.substr(gap + 1));
            if (!length || !hash) refuse(dir, "does not read as one", kFromElsewhere, file);
            // Listed in names as well, so that the check at the end of readJournal covers its
            // temporary.
            journal.names.push_back(name);
            journal.moved.push_back({name, *length, *hash});
            continue;
        }
        const auto gap = rest.find(' ');
        const std::optional<std::size_t> length = fromDecimal(rest.substr(0, gap));
        const std::string_view before =
            gap == std::string_view::npos ? std::string_view() : rest.substr(gap + 1);
        const std::optional<std::uint64_t> hash = fromHex(before);
        // The size test must come before text[*length] is read: an entry of 812 bytes needs 813
        // left, with its closing newline.
        if (!length || (!hash && before != "-") || text.size() < *length + 1 ||
            text[*length] != '\n')
            refuse(dir, "does not read as one", kFromElsewhere, file);
        // The bytes are taken by length, not by line, so they may hold newlines or even a line
        // that looks like an entry. An empty hash here means "-", a new file.
        journal.written.push_back({name, std::string(text.substr(0, *length)), hash});
        text.remove_prefix(*length + 1);
    }
    return journal;
}

// True for empty text too, so a journal of no bytes counts as not whole rather than as foreign.
bool allZeros(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == '\0'; });
}

} // namespace

// An empty new file reads "NAME 0 -" and then an empty line, as the newline after the bytes is
// written regardless.
std::string journalText(const std::vector<JournalBytes>& written,
                        const std::vector<JournalMove>& moved) {
    std::string text(kHead);
    for (const JournalBytes& file : written) {
        ((text += file.name) += " ") += std::to_string(file.bytes.size());
        (text += " ") += file.before ? hex(*file.before) : "-";
        ((text += "\n") += file.bytes) += "\n";
    }
    for (const JournalMove& file : moved)
        ((((text += file.name) += " ") += kMoved) += " " + std::to_string(file.length)) +=
            " " + hex(file.hash) + "\n";
    // Taken before "end " is added, so that it covers just the bytes readJournal hashes again, the
    // head included.
    const std::uint64_t sum = journalHash(text);
    return ((text += kSumLine) += hex(sum)) += "\n";
}

std::optional<Journal> readJournal(const fs::path& dir, std::string_view file) {
    const std::optional<std::string> bytes = journalBytes(dir, file);
    if (!bytes) return std::nullopt;
    // A view into bytes, which must outlive the parsing; what goes into the Journal is copied.
    std::string_view text = *bytes;
    Journal journal;
    // Cut short within its first line, or zero-filled by a power loss before its bytes reached
    // the disk: it names nothing yet.
    if (allZeros(text) ||
        (text.size() < kHead.size() &&
         (kHead.starts_with(text) || kHead2.starts_with(text) || kOldHead.starts_with(text))))
        return journal;
    if (text.starts_with(kHead)) {
        // Whole when its last line's checksum matches what comes before it.
        const std::size_t last =
            text.size() < 2 ? std::string_view::npos : text.rfind('\n', text.size() - 2);
        // With no earlier newline the start is 0 and the line is the head itself, which fails the
        // "end " test. Any other start is at least 18, so taking the head's length from it below
        // cannot wrap.
        const std::size_t start = last == std::string_view::npos ? 0 : last + 1;
        const std::string_view line = text.substr(start);
        if (!text.ends_with('\n') || !line.starts_with(kSumLine)) return journal;
        // Drops "end " and the newline: a full line of 21 bytes leaves the 16 digits.
        const std::optional<std::uint64_t> sum =
            fromHex(line.substr(kSumLine.size(), line.size() - kSumLine.size() - 1));
        if (!sum || *sum != journalHash(text.substr(0, start))) return journal;
        // Reached only with a matching checksum, so bad structure from here on cannot be a torn
        // write and is refused instead of being returned as not whole.
        journal = readBody(dir, text.substr(kHead.size(), start - kHead.size()), file);
    } else {
        journal.old = true;
        const bool oldest = text.starts_with(kOldHead);
        if (!oldest && !text.starts_with(kHead2))
            refuse(dir, "does not read as one", kFromElsewhere, file);
        text.remove_prefix(kHead2.size());
        for (;;) {
            // "end" counts only as the very last line; with anything after it, it is read as a
            // name and refused.
            if (text == kEnd) {
                journal.whole = true;
                break;
            }
            const auto end = text.find('\n');
            if (end == std::string_view::npos) break; // its last line cut short: never decided
            const std::string_view line = text.substr(0, end);
            text.remove_prefix(end + 1);
            journal.names.push_back(oldest ? nameOfOldLine(dir, line) : checkedName(dir, line));
        }
    }
    // A rename could only move a file of someone else's into the book.
    for (const std::string& name : journal.names) {
        struct stat st {};
        const fs::path temporary = temporaryFor(committedFile(dir, name));
        // A temporary that is not there passes, as its rename may already have been done.
        if (::lstat(temporary.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || st.st_nlink != 1))
            refuse(dir,
                   "would rename " + temporary.string() +
                       (S_ISREG(st.st_mode) ? ", which is linked to another file as well"
                                            : ", which is no plain file"),
                   kFromElsewhere, file);
    }
    return journal;
}

} // namespace store
