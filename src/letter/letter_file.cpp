#include "letter/letter_file.hpp"

#include "letter/letter_places.hpp"
#include "platform/run_failure.hpp"
#include "store/commit.hpp"
#include "store/file_io.hpp"
#include "store/value_reader.hpp"

#include <algorithm>
#include <optional>
#include <system_error>

namespace letter {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kExtension = ".ltr";
constexpr int kUnsavedFiles = 9;

// The format has no escape for a double quote: one inside a line would end it early and move
// every later line down, so it is written as an apostrophe. A line is read back as at most 255
// characters, so no more are written.
std::string quotedLine(std::string_view text) {
    std::string line(text.substr(0, store::ValueReader::kMaxTextLength));
    std::replace(line.begin(), line.end(), '"', '\'');
    return "\"" + line + "\"\r\n";
}

bool holds(const fs::path& file, std::string_view bytes) {
    try {
        return store::readWholeFile(file) == bytes;
    } catch (const platform::RunFailure&) {
        return false;
    }
}

// A free unsaved letter file, or the one that holds this letter already; when all hold other
// letters, the oldest of them.
std::string unsavedName(const fs::path& dir, std::string_view bytes) {
    std::string oldest;
    auto oldestTime = fs::file_time_type::max();
    for (int i = 1; i <= kUnsavedFiles; ++i) {
        std::string name = std::string(kUnsavedName) + (i == 1 ? "" : std::to_string(i));
        const fs::path file = letterFilePath(dir, name);
        std::error_code missing;
        const auto written = fs::last_write_time(file, missing);
        if (missing || holds(file, bytes)) return name;
        if (written < oldestTime) {
            oldest = std::move(name);
            oldestTime = written;
        }
    }
    return oldest;
}

bool isEmpty(const LetterText& letter) {
    return std::all_of(
        letter.lines.begin(), letter.lines.begin() + kLetterLines,
        [](const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; });
}

} // namespace

std::string formatLetterFile(const LetterText& letter) {
    std::string bytes;
    for (int n = 1; n <= kLetterLines; ++n)
        bytes += quotedLine(letter.line(n));
    return bytes;
}

std::array<std::string, kLetterLines> parseLetterFile(std::string_view bytes) {
    store::ValueReader in(bytes);
    std::array<std::string, kLetterLines> lines;
    for (std::string& line : lines) {
        auto value = in.readBoundedText();
        if (!value) throw platform::RunFailure("the letter file ends before its 20th line");
        line = std::move(*value);
    }
    return lines;
}

fs::path letterFilePath(const fs::path& dir, std::string_view name) {
    return dir / (std::string(name) + std::string(kExtension));
}

void saveLetterFile(const fs::path& dir, std::string_view name, LetterText& letter) {
    const std::string bytes = formatLetterFile(letter);
    // The start sweeps the book's folder for what a killed save leaves; other folders it must be
    // told of.
    if (name.find('/') != std::string_view::npos) noteLetterPlace(dir, name);
    store::replaceOwnFile(letterFilePath(dir, name), bytes, dir);
    letter.filed = bytes;
}

void retrieveLetterFile(const fs::path& dir, std::string_view name, LetterText& letter) {
    const auto lines = parseLetterFile(store::readWholeFile(letterFilePath(dir, name)));
    std::copy(lines.begin(), lines.end(), letter.lines.begin());
    letter.filed = formatLetterFile(letter);
}

KeptLetter keepUnsavedLetter(const fs::path& dir, const LetterText& letter) noexcept {
    try {
        if (isEmpty(letter)) return {};
        const std::string bytes = formatLetterFile(letter);
        if (bytes == letter.filed) return {letter.kept, {}};
        fs::path file =
            letter.kept.empty() ? letterFilePath(dir, unsavedName(dir, bytes)) : letter.kept;
        store::replaceOwnFile(file, bytes, dir);
        return {std::move(file), {}};
    } catch (const std::exception& failure) {
        return {{}, failure.what()};
    } catch (...) {
        return {{}, "an unknown failure"};
    }
}

bool takeBackKeptLetter(const fs::path& dir, LetterText& letter) {
    std::optional<fs::path> newest;
    fs::file_time_type newestTime;
    for (int i = 1; i <= kUnsavedFiles; ++i) {
        const fs::path file =
            letterFilePath(dir, std::string(kUnsavedName) + (i == 1 ? "" : std::to_string(i)));
        std::error_code missing;
        // A link at the name is not ours to read back (nor, later, to remove).
        if (!fs::is_regular_file(fs::symlink_status(file, missing))) continue;
        const auto written = fs::last_write_time(file, missing);
        if (!missing && (!newest || written > newestTime)) {
            newest = file;
            newestTime = written;
        }
    }
    if (!newest) return false;
    try {
        const std::string bytes = store::readWholeFile(*newest);
        const auto lines = parseLetterFile(bytes);
        std::copy(lines.begin(), lines.end(), letter.lines.begin());
        letter.lines[kOverflowLine - 1].clear();
        letter.filed = bytes;
        letter.kept = *newest;
        return true;
    } catch (const platform::RunFailure&) {
        return false; // not a letter file: left for the user to look at
    }
}

void dropKeptLetter(LetterText& letter) {
    if (letter.kept.empty()) return;
    std::error_code ignored; // gone already: nothing to drop
    fs::remove(letter.kept, ignored);
    letter.kept.clear();
}

} // namespace letter
