#include "letter/letter_places.hpp"

#include "letter/letter_file.hpp"
#include "shell/start_up.hpp"
#include "support/book_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using letter::kLetterPlacesFile;
using letter::LetterText;
using testing_support::Book;
using testing_support::readFile;
using testing_support::writeFile;

LetterText hello() {
    LetterText letter;
    letter.line(1) = "Hello";
    return letter;
}

// A book with a folder `sub` for letters.
struct PlacesBook : Book {
    PlacesBook() {
        testing_support::writeBook(dir.path(), {testing_support::person("Adams", "Ann")});
        fs::create_directory(dir.path() / "sub");
    }
    void save(std::string_view name) {
        LetterText letter = hello();
        letter::saveLetterFile(dir.path(), name, letter);
    }
    std::string notes() const { return readFile(dir.path() / kLetterPlacesFile); }
    // The start of the program, as far as its cover.
    void start() {
        EXPECT_THROW(shell::runKardello(machine.platform, dir.path()), platform::ScriptEnded);
    }
};

TEST(LetterPlaces, ALetterSavedInAFolderIsNotedOnce) {
    struct Case {
        const char* what;
        std::vector<const char*> saved;
        const char* before; // the notes before the saves; nullptr: none
        const char* after;  // nullptr: still none
    };
    const Case cases[] = {
        {"in the book's folder: its start sweeps there", {"mine"}, nullptr, nullptr},
        {"in a folder, saved twice", {"sub/x", "sub/x"}, nullptr, "sub/x\n"},
        {"two names, and one outside the book",
         {"sub/x", "../y", "sub/x"},
         nullptr,
         "sub/x\n../y\n"},
        {"after a line without its end, which is no name",
         {"sub/ab"},
         "sub/x\nsub/a",
         "sub/x\nsub/ab\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlacesBook book;
        if (c.before) writeFile(book.dir.path() / kLetterPlacesFile, c.before);
        for (const char* name : c.saved)
            book.save(name);
        EXPECT_EQ(fs::exists(book.dir.path() / kLetterPlacesFile), c.after != nullptr);
        if (c.after) {
            EXPECT_EQ(book.notes(), c.after);
        }
    }
}

// What a save killed before its rename leaves beside the letter, in a folder of the user's:
// the start removes it, and nothing else there.
TEST(LetterPlaces, TheStartRemovesTheNewFileAKilledSaveLeftAndNothingElse) {
    PlacesBook book;
    const fs::path& d = book.dir.path();
    for (const char* name : {"sub/x", "sub/z", "sub/zz"})
        book.save(name);
    // Two lines no save wrote: longer than a name can be typed, and one cut short.
    writeFile(d / kLetterPlacesFile, book.notes() + "sub/toolong\n" + "sub/ab");
    const struct {
        fs::path file;
        bool stays;
    } files[] = {
        {d / "sub" / ".x.ltr.new", false},      // a save killed as it wrote
        {d / "..kardello-letters.new", false},  // a note's save killed
        {d / "sub" / ".y.ltr.new", true},       // no letter of the book was saved as sub/y
        {d / "sub" / ".ab.ltr.new", true},      // nor as sub/ab
        {d / "sub" / ".toolong.ltr.new", true}, // nor as this
        {d / "sub" / "other.txt", true},
    };
    for (const auto& f : files)
        writeFile(f.file, "\"Hel");
    fs::create_directory(d / "sub" / ".z.ltr.new"); // a folder, so not a new file of ours
    fs::create_symlink("other.txt", d / "sub" / ".zz.ltr.new"); // a link, nor this
    book.start();
    for (const auto& f : files) {
        SCOPED_TRACE(f.file.string());
        EXPECT_EQ(fs::exists(f.file), f.stays);
    }
    EXPECT_TRUE(fs::is_directory(d / "sub" / ".z.ltr.new"));
    EXPECT_TRUE(fs::is_symlink(d / "sub" / ".zz.ltr.new"));
    EXPECT_EQ(readFile(d / "sub" / "x.ltr"), letter::formatLetterFile(hello()));
}

} // namespace
