#include "store/record_file.hpp"

#include "platform/run_failure.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace store {

namespace {

[[noreturn]] void fail(const char* what, const std::filesystem::path& file) {
    throw platform::RunFailure(std::string(what) + " " + file.string() + ": " + std::strerror(errno));
}

off_t offsetOf(int n) { return static_cast<off_t>(n - 1) * kRecordLength; }

// A short write is retried for the rest, so a full disk shows up as the error of the next try.
void writeAt(int fd, const char* bytes, std::size_t size, off_t offset, const std::filesystem::path& file) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, bytes, size, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail("cannot write", file);
        bytes += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
}

off_t fileSize(int fd, const std::filesystem::path& file) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) fail("cannot read", file);
    return st.st_size;
}

} // namespace

void RecordFile::openRecordFile() {
    if (isOpen()) return;
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) fail("cannot open", path_);
}

void RecordFile::closeRecordFile() {
    if (!isOpen()) return;
    ::close(fd_);
    fd_ = -1;
}

int RecordFile::recordsInFile() {
    openRecordFile();
    return static_cast<int>((fileSize(fd_, path_) + kRecordLength - 1) / kRecordLength);
}

void RecordFile::readRecord(int n) {
    openRecordFile();
    if (n < 1) n = 1;
    current_ = static_cast<std::int16_t>(n);
    buffer = AddressRecord{};
    std::size_t done = 0;
    while (done < buffer.bytes.size()) {
        const ssize_t got = ::pread(fd_, buffer.bytes.data() + done, buffer.bytes.size() - done,
                                    offsetOf(n) + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) fail("cannot read", path_);
        if (got == 0) break; // past the end: the rest stays blank
        done += static_cast<std::size_t>(got);
    }
}

void RecordFile::writeRecord(int n) {
    openRecordFile();
    if (n < 1) n = 1;
    // A hole in the file would read back as zero bytes: fill any gap before the record with blanks.
    if (const off_t size = fileSize(fd_, path_); size < offsetOf(n)) {
        const std::string blanks(static_cast<std::size_t>(offsetOf(n) - size), ' ');
        writeAt(fd_, blanks.data(), blanks.size(), size, path_);
    }
    writeAt(fd_, buffer.bytes.data(), buffer.bytes.size(), offsetOf(n), path_);
}

void RecordFile::copyToWorking() {
    for (int i = 0; i < kFieldCount; ++i)
        working[i] = std::string(buffer.field(i));
}

void RecordFile::trimWorking() {
    for (auto& text : working)
        text = trimTrailingBlanks(text);
}

} // namespace store
