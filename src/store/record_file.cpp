#include "store/record_file.hpp"

#include "store/commit.hpp"
#include "store/commit_journal.hpp"
#include "store/file_io.hpp"
#include "store/file_replace.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace store {

namespace {

off_t offsetOf(int n) {
    return static_cast<off_t>(n - 1) * kRecordLength;
}

off_t fileSize(int fd, const std::filesystem::path& file) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) fileFailure("cannot read", file);
    return st.st_size;
}

// Gives the file at `target` an inode of its own when other hard links share it (a twin folder,
// a backup made with cp -al or rsync --link-dest): a copy with its mode and owner, on the disk,
// renamed over it. A write in place then changes this book only. A kill before the rename leaves
// the copy as the temporary that the next start removes.
void unshare(const std::filesystem::path& target) {
    const std::filesystem::path temporary = writeTemporary(target, readWholeFile(target));
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        removeFile(temporary);
        fileFailure("cannot replace", target);
    }
    syncDirectory(target.parent_path());
}

} // namespace

void RecordFile::openRecordFile() {
    if (isOpen()) return;
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) fileFailure("cannot open", path_);
}

void RecordFile::closeRecordFile() {
    if (!isOpen()) return;
    ::close(fd_);
    fd_ = -1;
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
        if (got < 0) fileFailure("cannot read", path_);
        if (got == 0) break; // past the end: the rest stays blank
        done += static_cast<std::size_t>(got);
    }
}

std::vector<AddressRecord> RecordFile::readAll() {
    openRecordFile();
    // A record cut short at the end is there too, blank-padded, as readRecord reads it.
    const auto bytes = static_cast<std::size_t>(fileSize(fd_, path_));
    std::vector<AddressRecord> all((bytes + kRecordLength - 1) / kRecordLength);
    std::size_t done = 0;
    // AddressRecord is its 243 bytes and nothing else, so the records lie end to end.
    static_assert(sizeof(AddressRecord) == kRecordLength);
    char* data = reinterpret_cast<char*>(all.data());
    while (done < bytes) {
        const ssize_t got = ::pread(fd_, data + done, bytes - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) fileFailure("cannot read", path_);
        if (got == 0) break; // the file shrank meanwhile: the rest stays blank
        done += static_cast<std::size_t>(got);
    }
    return all;
}

void WritableRecordFile::syncToDisk() {
    openRecordFile();
    if (::fsync(fd_) != 0) fileFailure("cannot flush", path_);
}

void WritableRecordFile::ownCopy() {
    const std::filesystem::path target = followLinks(path_);
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink < 2) return;
    closeRecordFile(); // open again, the copy, at the next use
    unshare(target);
}

void WritableRecordFile::writeRecord(int n) {
    openRecordFile();
    if (n < 1) n = 1;
    const off_t size = fileSize(fd_, path_);
    if (offsetOf(n) < size) {
        const NumberedRecord written[] = {{n, buffer}};
        replaceFile(path_, recordFileWith(readWholeFile(path_), written));
        closeRecordFile(); // open again, the new file, at the next use
        return;
    }
    ownCopy();
    openRecordFile();
    // A hole in the file would read back as zero bytes: fill any gap before the record with blanks.
    if (size < offsetOf(n))
        writeAt(fd_, std::string(static_cast<std::size_t>(offsetOf(n) - size), ' '), size, path_);
    writeAt(fd_, {buffer.bytes.data(), buffer.bytes.size()}, offsetOf(n), path_);
}

void WritableRecordFile::appendRecords(int first, std::span<const AddressRecord> records) {
    ownCopy();
    openRecordFile();
    if (first < 1) first = 1;
    off_t size = fileSize(fd_, path_);
    // Records there already were left uncounted by a run that never ended: the new ones take
    // their places, as writeRecord would give them.
    if (offsetOf(first) < size) {
        cutBackTo(offsetOf(first));
        size = offsetOf(first);
    }
    // A gap before the first is filled with blanks, as writeRecord fills it.
    std::string bytes(static_cast<std::size_t>(offsetOf(first) - size), ' ');
    bytes.reserve(bytes.size() + records.size() * kRecordLength);
    for (const AddressRecord& record : records)
        bytes.append(record.bytes.data(), record.bytes.size());
    writeAt(fd_, bytes, size, path_);
}

off_t WritableRecordFile::length() {
    openRecordFile();
    return fileSize(fd_, path_);
}

void WritableRecordFile::cutBackTo(off_t length) {
    openRecordFile();
    if (fileSize(fd_, path_) == length) return; // nothing to cut: no copy for a shared file
    ownCopy();
    openRecordFile();
    if (::ftruncate(fd_, length) != 0) fileFailure("cannot cut back", path_);
}

void WritableRecordFile::cutTornTail(int counted) {
    struct stat st {};
    // A missing file is made at its first use; one that is no file fails there.
    if (::stat(path_.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    const off_t whole = st.st_size / kRecordLength * kRecordLength;
    if (whole == st.st_size || whole < offsetOf(counted + 1)) return;
    ownCopy();
    if (::truncate(path_.c_str(), whole) != 0) fileFailure("cannot cut back", path_);
}

void RecordFile::readWorking(int n, std::span<const AddressRecord> all) {
    if (all.empty()) {
        readRecord(n);
    } else {
        if (n < 1) n = 1;
        current_ = static_cast<std::int16_t>(n);
        buffer = static_cast<std::size_t>(n) <= all.size() ? all[static_cast<std::size_t>(n - 1)]
                                                           : AddressRecord{};
    }
    copyToWorking();
    trimWorking();
}

void RecordFile::copyToWorking() {
    for (int i = 0; i < kFieldCount; ++i)
        working[i] = std::string(buffer.field(i));
}

void RecordFile::trimWorking() {
    for (auto& text : working)
        text = trimTrailingBlanks(text);
}

std::vector<AddressRecord> readRecordFile(const std::filesystem::path& file, int count) {
    const std::string bytes = readWholeFile(file);
    std::vector<AddressRecord> records(static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t n = 0; n < records.size(); ++n) {
        const std::size_t offset = n * kRecordLength;
        if (offset < bytes.size())
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                        std::min<std::size_t>(kRecordLength, bytes.size() - offset),
                        records[n].bytes.begin());
    }
    return records;
}

std::string recordFileWith(std::string bytes, std::span<const NumberedRecord> records) {
    for (const NumberedRecord& r : records) {
        const auto at = static_cast<std::size_t>(offsetOf(r.number));
        if (bytes.size() < at + kRecordLength) bytes.resize(at + kRecordLength, ' ');
        bytes.replace(at, kRecordLength, r.record.bytes.data(), kRecordLength);
    }
    return bytes;
}

} // namespace store
