#pragma once

#include "letter/letter_text.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace letter {

// A save is refused, silently, when the disk has less room than this.
constexpr std::uint64_t kMinimumFreeBytes = 1500;

// Where a letter that would be dropped is kept: unsaved.ltr, or unsaved2.ltr to unsaved9.ltr when
// that name holds another letter.
constexpr std::string_view kUnsavedName = "unsaved";

// Lines 1 to 20, each in double quotes and ended with CR LF: the old program's letter file.
std::string formatLetterFile(const LetterText& letter);
// The 20 lines of a letter file; one that ends before its 20th value is a RunFailure.
std::array<std::string, kLetterLines> parseLetterFile(std::string_view bytes);

// The file of a name as typed, with ".ltr" added. A directory typed in the name is used as such,
// from the book's directory `dir` (an absolute one as it is); one that does not exist fails as
// any name the file system refuses. The ".ltr" keeps every name off the book's own files.
std::filesystem::path letterFilePath(const std::filesystem::path& dir, std::string_view name);

// Replaces the file whole, so that a full disk never leaves half a letter.
void saveLetterFile(const std::filesystem::path& dir, std::string_view name, LetterText& letter);
// Lines 1 to 20 from the file; the overflow line keeps its text. A missing or short file is a
// RunFailure and leaves the letter as it was.
void retrieveLetterFile(const std::filesystem::path& dir, std::string_view name,
                        LetterText& letter);

// What became of a letter the program was about to drop.
struct KeptLetter {
    std::filesystem::path file; // the unsaved letter file it went to, if it needed one
    std::string failure;        // why no file could take it; empty when it is safe
    bool safe() const { return failure.empty(); }
};

// Writes a letter that is in no file yet to an unsaved letter file in `dir`, before the program
// drops it. Nothing is written for a letter that is empty or safe already. A failure is returned,
// not thrown: the program is failing, or ending, and this must not hide why.
// A letter that came back from an unsaved letter file goes back to that file.
KeptLetter keepUnsavedLetter(const std::filesystem::path& dir, const LetterText& letter) noexcept;

// At the start: the newest unsaved letter file of `dir` that reads as a letter becomes the
// letter, which it keeps (LetterText::kept). Returns whether there was one.
bool takeBackKeptLetter(const std::filesystem::path& dir, LetterText& letter);
// Once the letter is saved, printed or replaced, its unsaved letter file has done its work.
void dropKeptLetter(LetterText& letter);

} // namespace letter
