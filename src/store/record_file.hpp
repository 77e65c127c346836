#pragma once

#include "store/address_record.hpp"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace store {

constexpr std::string_view kRecordFile = "kdl.kdl";

// The record file with the one record held in memory: the `RecordBuffer` (the record read last,
// with what the form editor stored into it since), its `currentRecordNumber`, and the
// `WorkingRecord`, its fields as separate texts. This is its reading side, which the book hands
// out; only the store writes (WritableRecordFile).
class RecordFile {
public:
    explicit RecordFile(std::filesystem::path file) : path_(std::move(file)) {}
    ~RecordFile() { closeRecordFile(); }
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Opens for reading and writing by record number; a missing file is created empty.
    void openRecordFile();
    void closeRecordFile();
    bool isOpen() const { return fd_ >= 0; }

    // A number below 1 reads record 1. Bytes the file lacks read as blanks. Opens the file when
    // it is closed.
    void readRecord(int n);
    // Every record the file holds, from record 1, in one read: for work that reads each many
    // times. The RecordBuffer is left as it is.
    std::vector<AddressRecord> readAll();

    void setField(int i, std::string_view text) { buffer.setField(i, text); }
    void setField(Field f, std::string_view text) { buffer.setField(f, text); }
    void copyToWorking();
    // Record n into the buffer and then into the working record, trimmed: readRecord,
    // copyToWorking and trimWorking in one. From `all` (what readAll gave) when it is given, for
    // work that goes through many records without reading the file for each.
    void readWorking(int n, std::span<const AddressRecord> all = {});
    void trimWorking();

    std::int16_t currentRecordNumber() const { return current_; }

    AddressRecord buffer;  // the RecordBuffer
    WorkingRecord working; // the WorkingRecord

protected:
    std::filesystem::path path_;
    int fd_ = -1;
    std::int16_t current_ = 0;
};

// The record file with its writing side, which only the store's own changes use: a store::Book
// holds one and hands out its reading side.
class WritableRecordFile final : public RecordFile {
public:
    using RecordFile::RecordFile;

    // Puts what was written on the disk: before a count that shows new records is saved.
    void syncToDisk();
    // Writes the buffer as record n. A record the file holds is replaced as the whole file is
    // (a new file renamed over the old one), so that a power loss leaves the old record or the
    // new one, never a torn one. A record after the end is appended; a gap before it is filled
    // with blank records.
    void writeRecord(int n);
    // Writes `records` as records first, first + 1, ... to the end of the file, in one write (an
    // import of 500 names is one system call, not 500). Uncounted records from first on, which a
    // run that never ended left, are replaced. The buffer is left as it is.
    void appendRecords(int first, std::span<const AddressRecord> records);
    // The file's length in bytes, and cutting it back to one noted before: what takes back the
    // records a failed change appended (see store::BookChange).
    off_t length();
    void cutBackTo(off_t length);
    // Cuts away a part of a record after the last whole one, the mark of an append that a power
    // loss tore, when it lies past the `counted` records: it was never counted, and the next add
    // would show it as its form. Part of a counted record is damage, and stays to read as blanks.
    void cutTornTail(int counted);

private:
    // Before a write in place: a file that other hard links share (a twin folder, a backup made
    // with cp -al) is first replaced by a copy of its own, so that the write reaches only this
    // book's file and the others keep their bytes.
    void ownCopy();
};

// A record and the number it is written as.
struct NumberedRecord {
    int number;
    AddressRecord record;
};

// The one rule for a record file's bytes that readers and whole-file saves share: records lie end
// to end, 243 bytes each; a record the file lacks, or the part of one it lacks, reads as blanks.

// Records 1 to `count` of the file, read without opening it for writing (another program may
// hold the book).
std::vector<AddressRecord> readRecordFile(const std::filesystem::path& file, int count);

// The bytes of a record file that holds `bytes`, with each of `records` written over its place;
// one past the end grows the file, by blank records to it where there is a gap. What a save of
// the whole file (a commit) writes.
std::string recordFileWith(std::string bytes, std::span<const NumberedRecord> records);

} // namespace store
