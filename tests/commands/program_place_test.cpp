#include "commands/program_place.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A folder of commands, a link to it, and one whose name the shell would split.
struct ProgramPlace : testing::Test {
    fs::path top = fs::temp_directory_path() / ("program-place-" + std::to_string(::getpid()));
    fs::path bin = top / "bin";
    fs::path linked = top / "linked";
    fs::path spaced = top / "my tools";

    void SetUp() override {
        fs::create_directories(bin);
        fs::create_directories(spaced);
        fs::create_directory_symlink(bin, linked);
    }
    void TearDown() override { fs::remove_all(top); }
};

TEST_F(ProgramPlace, TheBareNameOnlyWhenTheCommandsFolderIsOnThePath) {
    const std::string other = (top / "elsewhere").string();
    const struct {
        fs::path folder;
        std::string path;
        std::string expected;
    } cases[] = {
        {bin, "/usr/bin:" + bin.string(), "kardello"},
        {bin, linked.string() + ":/usr/bin", "kardello"},       // the same folder by a link
        {bin, bin.string() + "/", "kardello"},                  // written with a slash
        {bin, "/usr/bin:" + other, bin.string() + "/kardello"}, // a build tree
        {bin, "", bin.string() + "/kardello"},
        {spaced, "/usr/bin", "'" + spaced.string() + "/kardello'"},
        {fs::path(), "/usr/bin", "kardello"}, // the system would not say
    };
    for (const auto& c : cases)
        EXPECT_EQ(commands::commandToRun("kardello", c.folder, c.path), c.expected)
            << c.folder << " on " << c.path;
}

TEST_F(ProgramPlace, AnEmptyEntryOfThePathIsTheCurrentFolder) {
    const fs::path before = fs::current_path();
    fs::current_path(bin);
    EXPECT_EQ(commands::commandToRun("kardello", bin, "/usr/bin::/bin"), "kardello");
    EXPECT_EQ(commands::commandToRun("kardello", bin, "/usr/bin:"), "kardello");
    fs::current_path(before);
}

TEST_F(ProgramPlace, AQuoteInTheFolderIsQuotedForTheShell) {
    const fs::path odd = top / "it's";
    fs::create_directory(odd);
    EXPECT_EQ(commands::commandToRun("kardello", odd, "/usr/bin"),
              "'" + top.string() + "/it'\\''s/kardello'");
}

TEST_F(ProgramPlace, TheManualInstalledBesideTheProgramComesFirst) {
    const fs::path doc = top / "share/doc/kardello";
    fs::create_directories(doc);
    // Not installed: whatever it names is a manual of this build, not one beside `bin`.
    EXPECT_NE(commands::manualPlace(bin).parent_path(), doc);
    EXPECT_EQ(commands::manualPlace(bin).filename(), "manual.md");
    std::ofstream(doc / "manual.md") << "# manual\n";
    EXPECT_EQ(commands::manualPlace(bin), doc / "manual.md");
}

} // namespace
