/*
 * Pins down the text form of the sync state by taking it through formatSyncState and
 * parseSyncState and comparing the result as a whole. Exact strings fix the order of the lines and
 * the escaping, so a change to the format shows up even when writer and reader still agree with
 * each other. Damaged texts must raise platform::RunFailure with the number of the line at fault.
 * loadSyncState is tested on real files in a temporary directory, where its message also names the
 * file.
 */
#include "vdir/sync_state.hpp"

#include "platform/run_failure.hpp"
#include "support/book_fixture.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using testing_support::TempDir;
using testing_support::writeFile;

TEST(SyncState, ReadsBackWhatItWroteWhateverTheUidsFilesAndRecordsHold) {
    vdir::SyncState state{vdir::newBookIdentity(), "/home/ann/cards %20", {}, {}};
    // The record holds a tab, a percent sign and a line break, the very characters that separate
    // or escape fields in the state file.
    store::AddressRecord odd = testing_support::person("Lee\t%0A", "Ann\r\n");
    state.names[3] = {"kardello-x-3", "kardello-x-3.vcf", 1, 0xffffffffffffffffULL, false, {}};
    // The first hash must be that of the 243 record bytes stored with the name: the parser
    // compares them and refuses a record that does not match.
    state.names[4] = {"urn:uuid:a\tb\nc%",
                      "odd name\r.vcf",
                      vdir::contentHash({odd.bytes.data(), 243}),
                      3,
                      true,
                      odd.bytes};
    // An empty UID must come back as an empty field between two tabs, without shifting the file
    // name into its place.
    state.names[500] = {"", "no-uid.vcf", 4, 5, false, {}};
    state.passedOver["mail\t.vcf"] = 6;
    state.groups = {"Fr\xC3\xA8res", "Golf\tclub"};
    state.inside = {4, 500};
    const std::string text = vdir::formatSyncState(state);
    EXPECT_EQ(vdir::parseSyncState(text), state);
    // The folder's own %20 becomes %2520, because the percent sign is itself escaped as %25;
    // otherwise it would be read back as a space. Hashes are padded to 16 hex digits, so 1 is
    // written as 0000000000000001.
    EXPECT_TRUE(text.starts_with("kardello-sync 2\nbook\t" + state.book +
                                 "\nfolder\t/home/ann/cards %2520\nname\t3\tkardello-x-3\t"
                                 "kardello-x-3.vcf\t0000000000000001\tffffffffffffffff\tpresent\n"))
        << text;
    // UTF-8 bytes stay as they are, while the tab in the second group becomes %09.
    EXPECT_TRUE(
        text.ends_with("group\tFr\xC3\xA8res\ngroup\tGolf%09club\ninside\t4\ninside\t500\n"))
        << text;
    // The state of an export, before the first sync, has no folder.
    const vdir::SyncState identity{state.book, "", {}, {}};
    // An empty folder leaves its line out altogether, so the whole text is the version line and
    // the book line.
    EXPECT_EQ(vdir::formatSyncState(identity), "kardello-sync 2\nbook\t" + state.book + "\n");
    EXPECT_EQ(vdir::parseSyncState(vdir::formatSyncState(identity)), identity);
}

TEST(SyncState, ReadsTheStateOfTheFirstVersionWithoutRecords) {
    const vdir::SyncState state =
        vdir::parseSyncState("kardello-sync 1\nbook\t0123456789abcdef0123456789abcdef\nfolder\t/c\n"
                             "name\t3\tu\tu.vcf\t0000000000000001\t0000000000000002\tpresent\n");
    // The hash is still read from the old line, while the agreed record, which that version did
    // not store, stays empty.
    EXPECT_EQ(state.names.at(3).record, 1u);
    EXPECT_FALSE(state.names.at(3).agreed);
}

TEST(SyncState, RefusesAFileItDidNotWrite) {
    const std::string head =
        "kardello-sync 1\nbook\t0123456789abcdef0123456789abcdef\nfolder\t/c\n";
    const std::string name = "name\t3\tu\tu.vcf\t0000000000000001\t0000000000000002\tpresent\n";
    struct Case {
        std::string text;
        const char* why;
    };
    // The two record cases differ in what fails: 242 blanks are one byte short, while 243 have the
    // right length but not the hash 1 given on their line. Names with %2F show that the file name
    // is checked after unescaping. A missing identity is noticed at the end of the text and
    // carries the number of its last line.
    const Case cases[] = {
        {"", "line 1: this is no state file"},
        {"kardello-sync 3\n", "line 1: this is no state file"},
        {head + name + name, "line 5: this is the second line of a name"},
        // Version 1 knew no groups.
        {head + "group\tFriends\n", "line 4: this line is not understood"},
        {"kardello-sync 2" + head.substr(15) + "inside\t2\n", "line 4: this is no record number"},
        {head + "name\t2\tu\tu.vcf\t0000000000000001\t0000000000000002\tpresent\n",
         "line 4: this is no record number"},
        {head + "name\t3\tu\tu.vcf\t1\t0000000000000002\tpresent\n", "line 4: this is no hash"},
        {head + "name\t3\tu\tu.vcf\t0000000000000001\t0000000000000002\tgone\n",
         "line 4: present or deleted?"},
        {head + "name\t3\tu%2\tu.vcf\t0000000000000001\t0000000000000002\tpresent\n",
         "line 4: a % that starts no escape"},
        {head + "passed\tmail.vcf\n", "line 4: this line is not understood"},
        {head + name.substr(0, name.size() - 1), "line 4: the file ends in the middle of a line"},
        {"kardello-sync 1\nfolder\t/c\n", "line 2: the book's identity is missing"},
        // The record a name agreed on is its own, whole: it tells what the book changed since.
        {head + name.substr(0, name.size() - 1) + "\t" + std::string(243, ' ') + "\n",
         "line 4: this line is not understood"}, // version 1 has no records
        {"kardello-sync 2" + head.substr(15) + name.substr(0, name.size() - 1) + "\t" +
             std::string(242, ' ') + "\n",
         "line 4: this is no record of the name it follows"},
        {"kardello-sync 2" + head.substr(15) + name.substr(0, name.size() - 1) + "\t" +
             std::string(243, ' ') + "\n",
         "line 4: this is no record of the name it follows"},
        {"kardello-sync 1\nbook\t0123\nfolder\t/c\n", "line 2: this line is not understood"},
        // A card's file is a plain name in the folder: the sync writes to it.
        {head + "name\t3\tu\t..%2Foutside%2Fx.vcf\t0000000000000001\t0000000000000002\tpresent\n",
         "line 4: this is no file name in the folder"},
        {head + "name\t3\tu\t../outside/x.vcf\t0000000000000001\t0000000000000002\tpresent\n",
         "line 4: this is no file name in the folder"},
        {head + "name\t3\tu\t%2Fetc%2Fx.vcf\t0000000000000001\t0000000000000002\tpresent\n",
         "line 4: this is no file name in the folder"},
        {head + "name\t3\tu\t..\t0000000000000001\t0000000000000002\tpresent\n",
         "line 4: this is no file name in the folder"},
        {head + "passed\t%2Fetc%2Fx.vcf\t0000000000000002\n",
         "line 4: this is no file name in the folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            // ADD_FAILURE records the failure without throwing, so the handler below sees nothing
            // but what the parser threw.
            vdir::parseSyncState(c.text);
            ADD_FAILURE() << "read without a complaint";
        } catch (const platform::RunFailure& damaged) {
            EXPECT_TRUE(std::string(damaged.what()).starts_with(c.why)) << damaged.what();
        }
    }
}

TEST(SyncState, IsNothingBeforeTheFirstSyncAndADamagedFileIsNamed) {
    TempDir dir;
    EXPECT_EQ(vdir::loadSyncState(dir.path()), std::nullopt);
    writeFile(dir.path() / vdir::kSyncStateFile, "kardello-sync 1\n");
    try {
        vdir::loadSyncState(dir.path());
        ADD_FAILURE() << "read without a complaint";
    } catch (const platform::RunFailure& damaged) {
        EXPECT_EQ(std::string(damaged.what()),
                  (dir.path() / "Sync.kdl").string() +
                      " is damaged, line 1: the book's identity is missing");
    }
    // A FIFO in its place is refused at once, not waited on while the sync holds the book.
    std::filesystem::remove(dir.path() / vdir::kSyncStateFile);
    // If this failed, the path would be empty and loadSyncState would return nullopt instead of
    // throwing, so the test stops here. Opening a FIFO to read normally blocks until a writer
    // comes.
    ASSERT_EQ(::mkfifo((dir.path() / vdir::kSyncStateFile).c_str(), 0600), 0);
    EXPECT_THROW(vdir::loadSyncState(dir.path()), platform::RunFailure);
}

TEST(SyncState, MakesANewIdentityEachTime) {
    const std::string a = vdir::newBookIdentity(), b = vdir::newBookIdentity();
    // 32 lowercase hex digits, the same shape as the identities in the state texts above.
    EXPECT_EQ(a.size(), 32u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(a, b);
}

} // namespace
