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

// Where an unsaved letter is kept when the letter writer cannot go on: unsaved.ltr, or
// unsaved2.ltr to unsaved9.ltr when that name holds another letter.
constexpr std::string_view kUnsavedName = "unsaved";

// Lines 1 to 20, each in double quotes and ended with CR LF: the old program's letter file.
std::string formatLetterFile(const LetterText& letter);
// The 20 lines of a letter file; one that ends before its 20th value is a RunFailure.
std::array<std::string, kLetterLines> parseLetterFile(std::string_view bytes);

// The file of a name as typed, with ".ltr" added, in the book's directory. A name that holds a
// "/" would name a file elsewhere: it is a RunFailure, as a name the file system refuses.
std::filesystem::path letterFilePath(const std::filesystem::path& dir, std::string_view name);

// Replaces the file whole, so that a full disk never leaves half a letter.
void saveLetterFile(const std::filesystem::path& dir, std::string_view name, LetterText& letter);
// Lines 1 to 20 from the file; the overflow line keeps its text. A missing or short file is a
// RunFailure and leaves the letter as it was.
void retrieveLetterFile(const std::filesystem::path& dir, std::string_view name,
                        LetterText& letter);

// Writes a letter that is in no file yet to an unsaved letter file, before the program starts
// again or ends. Returns the name it used; empty when the letter was safe already or could not be
// written (the program is failing, and this must not hide why).
std::string keepUnsavedLetter(const std::filesystem::path& dir, const LetterText& letter) noexcept;

} // namespace letter
