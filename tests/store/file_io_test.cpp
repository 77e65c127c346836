#include "store/file_io.hpp"

#include "store/regular_file.hpp"
#include "support/book_fixture.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

using testing_support::TempDir;
using testing_support::writeFile;

std::string bytesOf(std::size_t size) {
    std::string bytes(size, ' ');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + i % 26);
    return bytes;
}

// A sync holds the text of every card of its folder at once: each must keep no more memory than
// its bytes, whether the size was known before the read or not.
TEST(FileRead, KeepsTheBytesAndNoMoreRoomThanTheyNeed) {
    using Read = std::function<std::string(const std::filesystem::path&, std::size_t)>;
    const Read whole = [](const std::filesystem::path& file, std::size_t) {
        return store::readWholeFile(file);
    };
    const Read regular = [](const std::filesystem::path& file, std::size_t) {
        return store::readRegularFile(file, store::kMaxCardBytes);
    };
    // Through a pipe the size is not told.
    const Read piped = [](const std::filesystem::path& file, std::size_t most) {
        const std::string bytes = store::readWholeFile(file);
        int ends[2];
        EXPECT_EQ(::pipe(ends), 0);
        const store::OpenFile reading{ends[0]};
        // Less than a pipe holds: written whole at once.
        EXPECT_EQ(::write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(ends[1]);
        return store::readUpTo(reading.fd, most, file);
    };
    const Read upTo = [](const std::filesystem::path& file, std::size_t most) {
        const store::OpenFile open{::open(file.c_str(), O_RDONLY | O_CLOEXEC)};
        return store::readUpTo(open.fd, most, file);
    };
    struct Case {
        const char* what;
        Read read;
        std::size_t size, most, kept;
    };
    const Case cases[] = {
        {"a small card", regular, 108, 0, 108},
        {"an empty card", regular, 0, 0, 0},
        {"a small file of a size not asked", whole, 300, 0, 300},
        {"a file larger than the first room", whole, 200'000, 0, 200'000},
        {"a small card through a pipe", piped, 108, 1000, 108},
        {"a long file, read to one byte past the most", upTo, 200'000, 100'000, 100'001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto file = dir.path() / "card.vcf";
        writeFile(file, bytesOf(c.size));
        const std::string read = c.read(file, c.most);
        EXPECT_EQ(read, bytesOf(c.size).substr(0, c.kept));
        EXPECT_LT(read.capacity(), read.size() + 64);
    }
}

} // namespace
