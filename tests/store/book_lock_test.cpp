#include "store/book_lock.hpp"

#include "support/book_fixture.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using store::BookInUse;
using store::BookLock;
using testing_support::TempDir;

std::string refusal(const std::filesystem::path& dir) {
    try {
        BookLock second(dir);
    } catch (const BookInUse& refused) {
        return refused.what();
    }
    return "";
}

TEST(BookLock, OneProgramAtATime) {
    TempDir dir;
    {
        const BookLock first(dir.path());
        const std::string message = refusal(dir.path());
        EXPECT_NE(message.find(dir.path().string()), std::string::npos) << message;
        EXPECT_NE(message.find("open in another Kardello"), std::string::npos) << message;
    }
    EXPECT_EQ(refusal(dir.path()), "");
}

TEST(BookLock, NamesTheProcessThatHoldsItAndGoesWithItWhenKilled) {
    TempDir dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const BookLock held(dir.path());
        [[maybe_unused]] const ssize_t n = ::write(ready[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    char x;
    ASSERT_EQ(::read(ready[0], &x, 1), 1);
    const std::string message = refusal(dir.path());
    EXPECT_NE(message.find("(process " + std::to_string(child) + ")"), std::string::npos)
        << message;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(refusal(dir.path()), "");
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(BookLock, AMissingDirectoryIsSaid) {
    TempDir dir;
    EXPECT_NE(refusal(dir.path() / "gone").find("gone"), std::string::npos);
}

} // namespace
