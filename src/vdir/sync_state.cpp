/*
 * Keeps the state of a sync as text, one line a fact, and turns it into a SyncState and back.
 * loadSyncState reads the file and hands its text to parseSyncState, where a StateReader takes it
 * line by line, splits each line at its tabs, then unescapes and checks the values;
 * formatSyncState writes such lines from a SyncState. A line that is not understood ends the
 * reading with a platform::RunFailure that names it, so a caller gets a whole state or none.
 */
#include "vdir/sync_state.hpp"

#include "platform/run_failure.hpp"
#include "store/address_record.hpp"
#include "store/regular_file.hpp"
#include "store/sort_index.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <random>
#include <vector>

namespace vdir {

namespace {

// One line a fact: a word, then values parted by tabs. A UID, a file name or a record may hold
// anything, so the tab, the line ends and the % that escapes them are written as %09, %0A, %0D and
// %25. Version 1 kept no records; a file of version 2 without group lines chose no groups.
constexpr std::string_view kHead = "kardello-sync 2";
constexpr std::string_view kFirstHead = "kardello-sync 1";

std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '%' || c == '\t' || c == '\n' || c == '\r') {
            // Three characters and the closing NUL: a tab becomes %09. The % is escaped as well,
            // or a UID that holds the text %09 would come back as a tab.
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(c));
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> unescaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        unsigned value = 0;
        // Two digits must follow: in a text of 5 characters a % at index 3 gives 3 + 2 >= 5 and is
        // refused before from_chars could read past the end. In %4G from_chars stops at the G, one
        // short of the mark, which is refused too.
        if (i + 2 >= text.size() ||
            std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16).ptr !=
                text.data() + i + 3)
            return std::nullopt;
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

std::string hex(std::uint64_t value) {
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(value));
    return digits;
}

std::optional<std::uint64_t> readHex(std::string_view text) {
    std::uint64_t value = 0;
    if (text.size() != 16) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::vector<std::string_view> split(std::string_view line) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const auto tab = line.find('\t', start);
        // Without a tab the count is npos less start, which substr cuts to the rest of the line.
        // An empty line gives one empty part, so read() can take the front of whatever it gets.
        parts.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos) return parts;
        start = tab + 1;
    }
}

// text_ is a view that nextLine shortens from the front, so the text must outlive the reader; the
// values put into the SyncState are copies. The lines after the head may come in any order.
class StateReader {
public:
    explicit StateReader(std::string_view text) : text_(text) {}

    SyncState read() {
        SyncState state;
        const std::string_view head = nextLine();
        if (head != kHead && head != kFirstHead) fail("this is no state file of kardello-sync");
        // In version 1 a name has no eighth part and there are no group or inside lines: with this
        // false they fall through to the last branch and are refused.
        withRecords_ = head == kHead;
        while (!text_.empty()) {
            const auto parts = split(nextLine());
            const std::string_view word = parts.front();
            if (word == "book" && parts.size() == 2 && isIdentity(parts[1])) {
                state.book = std::string(parts[1]);
            } else if (word == "folder" && parts.size() == 2) {
                state.folder = text(parts[1]);
            } else if (word == "name" &&
                       (parts.size() == 7 || (withRecords_ && parts.size() == 8))) {
                readName(parts, state);
            } else if (word == "passed" && parts.size() == 3) {
                state.passedOver[cardFile(parts[1])] = hash(parts[2]);
            } else if (word == "group" && parts.size() == 2 && withRecords_) {
                state.groups.push_back(text(parts[1]));
            } else if (word == "inside" && parts.size() == 2 && withRecords_) {
                state.inside.insert(recordNumber(parts[1]));
            } else {
                fail("this line is not understood");
            }
        }
        if (state.book.empty()) fail("the book's identity is missing");
        return state;
    }

private:
    static bool isIdentity(std::string_view id) {
        return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
    }

    std::string_view nextLine() {
        // Counted first, so that fail() names the line at hand, from 1. The last line needs its
        // line end too, which shows up a text cut short within a line.
        ++line_;
        const auto end = text_.find('\n');
        if (end == std::string_view::npos)
            fail(line_ == 1 ? "this is no state file of kardello-sync"
                            : "the file ends in the middle of a line");
        const std::string_view line = text_.substr(0, end);
        text_.remove_prefix(end + 1);
        return line;
    }

    int recordNumber(std::string_view field) {
        int n = 0;
        const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), n);
        if (error != std::errc() || end != field.data() + field.size() ||
            n <= store::kReservedRecords || n > store::kMaxRecords)
            fail("this is no record number of a name");
        return n;
    }

    void readName(const std::vector<std::string_view>& parts, SyncState& state) {
        const int n = recordNumber(parts[1]);
        if (state.names.contains(n)) fail("this is the second line of a name");
        if (parts[6] != "present" && parts[6] != "deleted") fail("present or deleted?");
        CardState& name = state.names[n];
        // The values stand in the order of CardState's fields. The two hashes have one type, so
        // the compiler would not notice them swapped.
        name = {text(parts[2]), cardFile(parts[3]),    hash(parts[4]),
                hash(parts[5]), parts[6] == "deleted", {}};
        if (parts.size() == 8) {
            // The length must be right before the copy below, as agreed is an array of exactly
            // kRecordLength characters; the hash ties the record to the one given in the fifth
            // part.
            const std::string record = text(parts[7]);
            if (record.size() != store::kRecordLength || contentHash(record) != name.record)
                fail("this is no record of the name it follows");
            name.agreed.emplace();
            std::copy(record.begin(), record.end(), name.agreed->begin());
        }
    }

    std::string text(std::string_view field) {
        const auto value = unescaped(field);
        if (!value) fail("a % that starts no escape");
        return *value;
    }
    // The sync writes a card by the name kept here: only a plain name in the folder will do.
    std::string cardFile(std::string_view field) {
        std::string name = text(field);
        // Tested after unescaping, since %2E%2E turns into two dots and %2F into a slash only
        // then. The length 2 is given because the NUL would otherwise end the list of characters
        // to look for.
        if (name.empty() || name == "." || name == ".." ||
            name.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
            fail("this is no file name in the folder");
        return name;
    }
    std::uint64_t hash(std::string_view field) {
        const auto value = readHex(field);
        if (!value) fail("this is no hash of 16 hexadecimal digits");
        return *value;
    }

    [[noreturn]] void fail(const std::string& why) const {
        throw platform::RunFailure("line " + std::to_string(line_) + ": " + why);
    }

    std::string_view text_;
    int line_ = 0;
    bool withRecords_ = false;
};

} // namespace

std::uint64_t contentHash(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : bytes) {
        // Without the cast a byte over 0x7F would be negative where char is signed, and its sign
        // would change the upper 56 bits too. The hashes are kept from sync to sync, so another
        // result here would make unchanged records and cards look changed.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string newBookIdentity() {
    std::random_device random; // the kernel's random numbers
    std::string id;
    // Four numbers of eight digits, leading zeros kept, make the 32 that isIdentity asks for when
    // the state is read.
    for (int i = 0; i < 4; ++i) {
        char digits[9];
        std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(random()));
        id += digits;
    }
    return id;
}

SyncState parseSyncState(std::string_view text) {
    return StateReader(text).read();
}

std::string formatSyncState(const SyncState& state) {
    std::string out(kHead);
    out += "\nbook\t" + state.book + "\n";
    if (!state.folder.empty()) out += "folder\t" + escaped(state.folder) + "\n";
    for (const auto& [n, name] : state.names) {
        out += "name\t" + std::to_string(n) + "\t" + escaped(name.uid) + "\t" + escaped(name.file) +
               "\t" + hex(name.record) + "\t" + hex(name.card) + "\t" +
               (name.deleted ? "deleted" : "present");
        // A name without an agreed record gets seven parts, which the reader takes under kHead
        // too, so a state read from version 1 can be written as version 2.
        if (name.agreed)
            out += "\t" + escaped(std::string_view(name.agreed->data(), name.agreed->size()));
        out += "\n";
    }
    for (const auto& [file, hash] : state.passedOver)
        out += "passed\t" + escaped(file) + "\t" + hex(hash) + "\n";
    for (const std::string& group : state.groups)
        out += "group\t" + escaped(group) + "\n";
    for (const int n : state.inside)
        out += "inside\t" + std::to_string(n) + "\n";
    return out;
}

std::optional<SyncState> loadSyncState(const std::filesystem::path& bookDir) {
    const auto file = bookDir / kSyncStateFile;
    std::error_code error;
    // symlink_status does not follow a link, so a link that leads nowhere is not taken for a first
    // sync but goes on to readRegularFile, as does a file whose status cannot be told.
    if (std::filesystem::symlink_status(file, error).type() ==
        std::filesystem::file_type::not_found)
        return std::nullopt;
    // Far more than 500 names and thousands of cards passed over need.
    const std::string text = store::readRegularFile(file, 16u << 20);
    try {
        return parseSyncState(text);
    } catch (const platform::RunFailure& damaged) {
        throw platform::RunFailure(file.string() + " is damaged, " + damaged.what());
    }
}

} // namespace vdir
