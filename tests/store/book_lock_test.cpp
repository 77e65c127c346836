/*
 * Checks that a book can be held by one BookLock at a time, whichever folder it is reached
 * through. While a first lock is alive, in this process or in a forked one, a helper tries a
 * second and returns the text of the refusal, or nothing if the lock was granted. The twin folders
 * share one book's files through symbolic or hard links, so the lock has to go by the files as
 * well as by the folder.
 */
#include "store/book_lock.hpp"

#include "support/book_fixture.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

namespace fs = std::filesystem;
using store::BookInUse;
using store::BookLock;
using testing_support::TempDir;

// A lock that is granted ends with the try block, so asking leaves the folder free for the next
// caller.
std::string refusal(const std::filesystem::path& dir) {
    try {
        BookLock second(dir);
    } catch (const BookInUse& refused) {
        return refused.what();
    }
    return "";
}

enum class Links { symbolic, relative, hard };

// A book in `book`, and a second folder `twin` that holds its files through links, as a book
// kept on another disk does, or by hard links, as `ln book/*.kdl twin/` or `cp -al` leave them.
struct TwinFolders {
    TempDir root;
    // Members are set up in the order they are declared, so root must stay above the two paths
    // built from it.
    fs::path book = root.path() / "book";
    fs::path twin = root.path() / "twin";

    explicit TwinFolders(Links links = Links::symbolic) {
        fs::create_directory(book);
        fs::create_directory(twin);
        for (const char* name : {"kdl.kdl", "Udat.kdl", "Order.kdl"}) {
            testing_support::writeFile(book / name, "");
            if (links == Links::hard)
                fs::create_hard_link(book / name, twin / name);
            else
                fs::create_symlink(links == Links::relative ? fs::path("../book") / name
                                                            : book / name,
                                   twin / name);
        }
    }
};

TEST(BookLock, OneProgramAtATimeWhateverFolderItCameThrough) {
    struct Case {
        const char* what;
        Links links;
        bool firstInTwin;
        bool secondInTwin;
        // A part of the message, with {book} and {twin} standing for paths that are known only
        // once the temporary folders exist.
        const char* told;
    };
    const Case cases[] = {
        {"the same folder", Links::symbolic, false, false,
         "the book in {book} is open in another Kardello"},
        {"the twin after the book", Links::symbolic, false, true,
         "the book in {twin} (its record file is in {book}) is open in another Kardello"},
        {"the twin, linked relatively, after the book", Links::relative, false, true,
         "the book in {twin} (its record file is in {book}) is open"},
        {"the book after the twin", Links::symbolic, true, false, "the book in {book} is open"},
        {"the twin after the twin", Links::symbolic, true, true, "the book in {twin} is open"},
        {"the hard-linked twin after the book", Links::hard, false, true,
         "the book in {twin} (its record file is shared by a hard link with another folder's) is "
         "open in another Kardello"},
        {"the book after its hard-linked twin", Links::hard, true, false,
         "the book in {book} (its record file is shared by a hard link with another folder's) is "
         "open"},
        {"the hard-linked twin after itself", Links::hard, true, true,
         "the book in {twin} is open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TwinFolders f(c.links);
        std::string told = c.told;
        for (const auto& [key, path] : {std::pair{"{book}", f.book}, std::pair{"{twin}", f.twin}})
            for (auto at = told.find(key); at != std::string::npos; at = told.find(key))
                told.replace(at, std::string_view(key).size(), path.string());
        {
            // The inner block ends this lock before the last check, which expects the same folder
            // to be free again.
            const BookLock first(c.firstInTwin ? f.twin : f.book);
            const std::string message = refusal(c.secondInTwin ? f.twin : f.book);
            EXPECT_NE(message.find(told), std::string::npos) << message;
        }
        EXPECT_EQ(refusal(c.secondInTwin ? f.twin : f.book), "") << "free again";
    }
}

TEST(BookLock, TwoBooksAreTwo) {
    TempDir one, two;
    const BookLock first(one.path());
    EXPECT_EQ(refusal(two.path()), "");
    // A record file linked beside itself under another name is the same folder, locked once.
    testing_support::writeFile(two.path() / "names.kdl", "");
    fs::create_symlink("names.kdl", two.path() / "kdl.kdl");
    EXPECT_EQ(refusal(two.path()), "");
}

TEST(BookLock, NamesTheProcessThatHoldsItAndGoesWithItWhenKilled) {
    for (const Links links : {Links::symbolic, Links::hard}) {
        SCOPED_TRACE(links == Links::hard ? "hard links" : "symbolic links");
        const TwinFolders f(links);
        // The child writes to the pipe once it holds the lock, and the parent's read waits for
        // that byte. Without it the parent could ask too early and be granted the lock.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const BookLock held(f.book);
            [[maybe_unused]] const ssize_t n = ::write(ready[1], "x", 1);
            ::pause();
            ::_exit(0);
        }
        char x;
        ASSERT_EQ(::read(ready[0], &x, 1), 1);
        // The holder came through the book's folder, but its process number must be named to those
        // who come through the twin as well.
        for (const auto& folder : {f.book, f.twin}) {
            const std::string message = refusal(folder);
            EXPECT_NE(message.find("(process " + std::to_string(child) + ")"), std::string::npos)
                << message;
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // A killed process runs no destructors, so the lock must be of a kind that the system
        // gives up when its holder dies.
        EXPECT_EQ(refusal(f.book), "");
        EXPECT_EQ(refusal(f.twin), "");
        ::close(ready[0]);
        ::close(ready[1]);
    }
}

// kardello-init locks the folder before it writes the first files.
TEST(BookLock, ABookWithoutItsFilesYetIsLockedByItsFolder) {
    TempDir dir;
    const BookLock first(dir.path());
    EXPECT_NE(refusal(dir.path()).find("is open in another Kardello"), std::string::npos);
}

TEST(BookLock, AMissingDirectoryIsSaid) {
    TempDir dir;
    // A folder that cannot be opened is refused with the same exception type as one in use, which
    // is why the helper can catch it.
    EXPECT_NE(refusal(dir.path() / "gone").find("gone"), std::string::npos);
}

} // namespace
