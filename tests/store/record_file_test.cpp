/*
 * Checks that a record file keeps fixed-length records at positions given by their number, counted
 * from one, and what reads, writes and appends do at its edges. Most tests write raw bytes to a
 * file in a fresh directory, act through the file object, then compare the whole file byte for
 * byte. A read fills the object's buffer, field changes alter only that buffer, and a write stores
 * it under the number passed in. The remaining tests cover functions that work on the whole file
 * at once, and file system failures, which must surface as RunFailure.
 */
#include "support/book_fixture.hpp"

#include "platform/run_failure.hpp"
#include "store/record_file.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>

namespace {

using platform::RunFailure;
using store::AddressRecord;
using store::Field;
using store::kRecordLength;
using store::RecordFile;
using store::WritableRecordFile;
using testing_support::makeRecord;
using testing_support::person;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

// Built from the byte range, so zero bytes inside a record are kept and count in comparisons.
std::string bytesOf(const AddressRecord& record) {
    return {record.bytes.begin(), record.bytes.end()};
}

// A record file of the given records in a fresh directory.
struct RecordBook {
    // The order of these three members matters: path is built from dir, and records from path.
    TempDir dir;
    std::filesystem::path path = dir.path() / store::kRecordFile;
    WritableRecordFile records{path};

    // With no names no file is written at all, which is not the same as an empty file: tests can
    // then see the file being created, or put a link in its place.
    explicit RecordBook(const std::vector<AddressRecord>& names = {}) {
        std::string bytes;
        for (const auto& r : names)
            bytes += bytesOf(r);
        if (!names.empty()) writeFile(path, bytes);
    }
    std::string bytes() const { return readFile(path); }
};

const std::vector<AddressRecord> kThree = {person("Head"), person("Owner"), person("Third")};

TEST(RecordFile, NumberBelowOneReadsRecordOneAndWritesGoThere) {
    for (int n : {0, -1, -32768}) {
        SCOPED_TRACE(n);
        RecordBook book(kThree);
        // The number is raised to 1, and the object remembers 1 rather than n; the write below
        // relies on that remembered number.
        book.records.readRecord(n);
        EXPECT_EQ(book.records.currentRecordNumber(), 1);
        EXPECT_EQ(bytesOf(book.records.buffer), bytesOf(kThree[0]));

        book.records.setField(Field::note, "changed");
        book.records.writeRecord(book.records.currentRecordNumber());
        EXPECT_EQ(book.bytes().substr(0, kRecordLength), bytesOf(book.records.buffer));
    }
}

TEST(RecordFile, MissingFileIsCreatedEmptyAndReadsBlank) {
    RecordBook book;
    book.records.readRecord(1);
    book.records.copyToWorking();
    // A blank record gives working fields full of blanks, so they equal "" only after this trim.
    book.records.trimWorking();
    for (const auto& text : book.records.working)
        EXPECT_EQ(text, "");
    // Reading creates the missing file but adds no record to it, hence the size of zero.
    EXPECT_TRUE(std::filesystem::exists(book.path));
    EXPECT_EQ(std::filesystem::file_size(book.path), 0u);
}

TEST(RecordFile, BytesPastTheEndReadAsBlanks) {
    RecordBook book;
    // One whole record and the first 100 bytes of a second, so record 2 is partly there and record
    // 3 wholly absent.
    const std::string partial = bytesOf(kThree[0]) + bytesOf(kThree[1]).substr(0, 100);
    writeFile(book.path, partial);
    struct Case {
        int n;
        std::string expected;
    };
    const Case cases[] = {
        {2, bytesOf(kThree[1]).substr(0, 100) + std::string(kRecordLength - 100, ' ')},
        {3, std::string(kRecordLength, ' ')},
        {500, std::string(kRecordLength, ' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        book.records.readRecord(c.n);
        // A number past the end is kept as asked, unlike one below 1, which is raised.
        EXPECT_EQ(book.records.currentRecordNumber(), c.n);
        EXPECT_EQ(bytesOf(book.records.buffer), c.expected);
    }
    // Reading past the end must not make the file longer.
    EXPECT_EQ(book.bytes(), partial);
}

TEST(RecordFile, WriteChangesOnlyItsOwnRecord) {
    const AddressRecord changed = person("Changed", "Name", "555-0100");
    const std::string three = bytesOf(kThree[0]) + bytesOf(kThree[1]) + bytesOf(kThree[2]);
    const std::string blank(kRecordLength, ' ');
    struct Case {
        const char* what;
        std::string before;
        int n;
        std::string after;
    };
    // Record n starts at (n - 1) * kRecordLength, so everything before it has to exist. Writing
    // record 6 to a file of three adds blank records 4 and 5 first. In the last case record 3 has
    // only 10 bytes, and kRecordLength - 10 blanks complete it before record 4 is written.
    const Case cases[] = {
        {"in place", three, 2, bytesOf(kThree[0]) + bytesOf(changed) + bytesOf(kThree[2])},
        {"one past the end grows by one record", three, 4, three + bytesOf(changed)},
        {"a gap before it is filled with blanks, never zero bytes", three, 6,
         three + blank + blank + bytesOf(changed)},
        {"a partial last record keeps its bytes, the rest turns blank",
         three.substr(0, 2 * kRecordLength + 10), 4,
         three.substr(0, 2 * kRecordLength + 10) + std::string(kRecordLength - 10, ' ') +
             bytesOf(changed)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordBook book;
        writeFile(book.path, c.before);
        // No read comes first: the bytes come from the buffer and the place from the argument
        // alone.
        book.records.buffer = changed;
        book.records.writeRecord(c.n);
        EXPECT_EQ(book.bytes(), c.after);
    }
}

// One write of many records leaves the file as writing them one by one after the counted ones does.
TEST(RecordFile, AppendingManyIsWritingEachInTurn) {
    const std::vector<AddressRecord> names = {person("Adams"), person("Baker"), person("Clark")};
    const std::string three = bytesOf(kThree[0]) + bytesOf(kThree[1]) + bytesOf(kThree[2]);
    const std::string blank(kRecordLength, ' ');
    struct Case {
        const char* what;
        std::string before;
        int first;
        std::string after;
    };
    // The names go in from record number `first`, and the file ends after the last of them. In the
    // third case a file of seven records gets three names from record 3: they take places 3 to 5,
    // and the old records 6 and 7 are gone, leaving five. So `first` has to be the number right
    // after the last counted record; a lower one would lose counted names.
    const Case cases[] = {
        {"after the end", three, 4,
         three + bytesOf(names[0]) + bytesOf(names[1]) + bytesOf(names[2])},
        {"a gap filled with blanks", three, 5,
         three + blank + bytesOf(names[0]) + bytesOf(names[1]) + bytesOf(names[2])},
        {"over records a run left uncounted, and no further",
         three + bytesOf(kThree[0]) + bytesOf(kThree[1]) + bytesOf(kThree[2]) + bytesOf(kThree[0]),
         3,
         bytesOf(kThree[0]) + bytesOf(kThree[1]) + bytesOf(names[0]) + bytesOf(names[1]) +
             bytesOf(names[2])},
        {"after a partial record", three.substr(0, 2 * kRecordLength + 10), 4,
         three.substr(0, 2 * kRecordLength + 10) + std::string(kRecordLength - 10, ' ') +
             bytesOf(names[0]) + bytesOf(names[1]) + bytesOf(names[2])},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordBook book;
        writeFile(book.path, c.before);
        book.records.appendRecords(c.first, names);
        EXPECT_EQ(book.bytes(), c.after);
    }
}

// The one rule of the file's layout, for readers and whole-file saves: a record the file lacks, or
// the part of one, reads as blanks; records past the count are not read.
TEST(RecordFileLayout, ReadersAndSavesShareOneRuleForShortAndLongFiles) {
    const std::string three = bytesOf(kThree[0]) + bytesOf(kThree[1]) + bytesOf(kThree[2]);
    const std::string blank(kRecordLength, ' ');
    TempDir dir;
    const auto file = dir.path() / store::kRecordFile;
    writeFile(file, three.substr(0, 2 * kRecordLength + 10));
    // The file holds two records and 10 bytes, yet four records come back: the count decides the
    // size of the result, not the file's length.
    const auto records = store::readRecordFile(file, 4);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(bytesOf(records[1]), bytesOf(kThree[1]));
    EXPECT_EQ(bytesOf(records[2]), three.substr(2 * kRecordLength, 10) + blank.substr(10));
    EXPECT_EQ(bytesOf(records[3]), blank);
    writeFile(file, three);
    EXPECT_EQ(store::readRecordFile(file, 2).size(), 2u);

    const AddressRecord changed = person("Changed");
    // Record 2 exists and is replaced; record 5 lies past the end of three, so record 4 is filled
    // with blanks. The function takes the old contents and returns the new ones.
    const store::NumberedRecord over[] = {{2, changed}, {5, changed}};
    EXPECT_EQ(store::recordFileWith(three, over), bytesOf(kThree[0]) + bytesOf(changed) +
                                                      bytesOf(kThree[2]) + blank +
                                                      bytesOf(changed));
}

// The inode number tells a replaced file from one rewritten in place, even when the bytes are
// equal. stat follows links, so a link gives the number of the file it points to.
ino_t inodeOf(const std::filesystem::path& file) {
    struct stat st {};
    ::stat(file.c_str(), &st);
    return st.st_ino;
}

// A write in place can be torn by a power loss; a new file renamed over the old one is whole or
// not there.
TEST(RecordFile, ARecordInTheFileIsSavedAsANewFileWholeAndOnlyWhenItChanges) {
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "through a link to another disk" : "in the book's folder");
        RecordBook book;
        const auto real = linked ? book.dir.path() / "disk" / "names.kdl" : book.path;
        if (linked) {
            std::filesystem::create_directory(real.parent_path());
            // The link can be made only because the fixture has put no file at book.path; it
            // points to nothing until the write to `real` below.
            std::filesystem::create_symlink(real, book.path);
        }
        const std::string three = bytesOf(kThree[0]) + bytesOf(kThree[1]) + bytesOf(kThree[2]);
        writeFile(real, three);
        const ino_t before = inodeOf(real);
        // The read puts the stored record in the buffer, so the write that follows has nothing new
        // to save.
        book.records.readRecord(2);
        book.records.writeRecord(2);
        EXPECT_EQ(inodeOf(real), before) << "an unchanged record is not saved";

        // The open stream keeps the old file's contents reachable after the rename has taken its
        // name away, so they can be compared at the end.
        const std::ifstream old(real, std::ios::binary); // the old file, held open
        book.records.setField(Field::note, "changed");
        book.records.writeRecord(2);
        EXPECT_NE(inodeOf(real), before);
        EXPECT_EQ(testing_support::readFile(real),
                  bytesOf(kThree[0]) + bytesOf(book.records.buffer) + bytesOf(kThree[2]));
        // The rename has to land on the link's target; renaming over book.path itself would turn
        // the link into a plain file and leave the real one stale.
        EXPECT_EQ(std::filesystem::is_symlink(book.path), linked);
        // Reading again overwrites the buffer, so the note seen next comes from the file. An
        // object still reading the replaced file would return the old note.
        book.records.readRecord(2);
        EXPECT_EQ(book.records.buffer.field(Field::note).substr(0, 7), "changed");
        std::ostringstream oldBytes;
        oldBytes << old.rdbuf();
        EXPECT_EQ(oldBytes.str(), three) << "nothing written into the old file";
    }
}

TEST(RecordFile, RecordsRoundTripByteForByte) {
    // Every byte value, code page 437 letters and zero bytes from an old file included.
    std::string bytes(4 * kRecordLength, '\0');
    // 7 and 256 share no factor, so any 256 bytes in a row hold each value once: 0, 7, 14 and so
    // on to 252, then 3.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 % 256);
    RecordBook book;
    writeFile(book.path, bytes);
    for (int n = 4; n >= 1; --n) {
        book.records.readRecord(n);
        book.records.writeRecord(n);
    }
    EXPECT_EQ(book.bytes(), bytes);
}

TEST(RecordFile, SetFieldCutsOrPadsToTheWidthAndLeavesNeighboursAlone) {
    struct Case {
        Field field;
        const char* text;
        const char* stored;
    };
    // po_box is 6 wide: "RR 2" gains two blanks and "1234567" loses its 7. An empty text blanks
    // the whole field, and leading blanks count as text.
    const Case cases[] = {
        {Field::po_box, "RR 2", "RR 2  "},
        {Field::po_box, "1234567", "123456"},
        {Field::home_area, "613", "613"},
        {Field::title, "", "            "},
        {Field::note, "  leading blanks stay", "  leading blanks stay                         "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RecordBook book;
        // The marks make these two fields non-blank, so padding that ran over into them would
        // show; in a blank field it would not.
        book.records.buffer = makeRecord({{Field::street_no, "#"}, {Field::home_phone, "#"}});
        const AddressRecord before = book.records.buffer;
        book.records.setField(c.field, c.text);
        EXPECT_EQ(book.records.buffer.field(c.field), c.stored);
        for (int i = 0; i < store::kFieldCount; ++i) {
            if (i != store::fieldNumber(c.field)) {
                EXPECT_EQ(book.records.buffer.field(i), before.field(i)) << i;
            }
        }
    }
}

TEST(RecordFile, WorkingRecordIsTheFieldsThenTrimmedOfBlanksOnly) {
    struct Case {
        const char* stored;
        const char* trimmed;
    };
    // Only blanks at the end go. "tab\t" is stored with 16 blanks after it, and trimming stops at
    // the tab; the twenty-letter text fills the field and has nothing to trim.
    const Case cases[] = {
        {"  word", "  word"},
        {"", ""},
        {"two  words", "two  words"},
        {"tab\t", "tab\t"},
        {"exactly twenty chars", "exactly twenty chars"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        RecordBook book;
        book.records.setField(Field::family_name, c.stored);
        book.records.copyToWorking();
        EXPECT_EQ(book.records.working[Field::family_name].size(), 20u);
        book.records.trimWorking();
        EXPECT_EQ(book.records.working[Field::family_name], c.trimmed);
        // This field was never set: a new object's buffer starts out blank.
        EXPECT_EQ(book.records.working[Field::note], "");
    }
}

TEST(RecordFile, FailuresOfTheFileSystemAreRunFailures) {
    using Path = std::filesystem::path;
    struct Case {
        const char* what;
        // Makes the record file's place in the directory fail; returns the record file's path.
        std::function<Path(const Path& dir)> prepare;
        std::function<void(WritableRecordFile&)> operation;
    };
    const auto read = [](WritableRecordFile& f) { f.readRecord(1); };
    const auto write = [](WritableRecordFile& f) { f.writeRecord(1); };
    const auto asDirectory = [](const Path& dir) {
        std::filesystem::create_directory(dir / store::kRecordFile);
        return dir / store::kRecordFile;
    };
    // Reads and writes by position fail on a pipe, whoever runs the test.
    const auto asPipe = [](const Path& dir) {
        ::mkfifo((dir / store::kRecordFile).c_str(), 0600);
        return dir / store::kRecordFile;
    };
    // On Linux each write to /dev/full fails as if no space were left, so no disk has to be
    // filled.
    const auto onFullDisk = [](const Path& dir) {
        std::filesystem::create_symlink("/dev/full", dir / store::kRecordFile);
        return dir / store::kRecordFile;
    };
    const auto inMissingDirectory = [](const Path& dir) {
        return dir / "gone" / store::kRecordFile;
    };
    const Case cases[] = {
        {"open: the name is a directory", asDirectory, read},
        {"open: the book's directory is gone", inMissingDirectory, read},
        {"read: a pipe", asPipe, read},
        {"write: a pipe", asPipe, write},
        {"write: the disk is full", onFullDisk, write},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // Built outside EXPECT_THROW: constructing the object on a bad path must not throw, and
        // the error has to come from the first read or write. `prepare` runs before it, in a new
        // directory each time because the cases reuse one file name.
        WritableRecordFile records(c.prepare(dir.path()));
        EXPECT_THROW(c.operation(records), RunFailure);
    }
}

} // namespace
