/*
 * Lets an append go wrong in several ways and checks what taking the run back restores. The run
 * object is made before names are appended and asked to take back afterwards; the record file,
 * user data and sort index must then equal their earlier copies, unless a whole commit journal
 * shows that the save was decided.
 */
#include "store/book.hpp"

#include "support/store_fixture.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

using testing_support::FilingBook;
using testing_support::person;

TEST(AppendRun, AFailedRunLeavesNoRecordAfterTheCountedOnes) {
    struct Case {
        const char* what;
        std::function<void(FilingBook&)> run; // what the run did before it failed
        bool takenBack;
    };
    const Case cases[] = {
        {"two names written, then the save failed",
         [](FilingBook& book) {
             testing_support::appendNames(book, {person("Ames"), person("Cole")});
         },
         true},
        {"the second name torn by a full disk",
         [](FilingBook& book) {
             testing_support::appendNames(book, {person("Ames")});
             // A piece of a record that no count includes, so removing counted records alone would
             // leave it behind.
             std::ofstream(book.dir / store::kRecordFile, std::ios::binary | std::ios::app)
                 << "Mr          Bo";
         },
         true},
        {"the save decided: its journal is whole, and the next start completes it",
         [](FilingBook& book) {
             testing_support::appendNames(book, {person("Ames")});
             testing_support::writeFile(book.dir / ".kardello-commit",
                                        "kardello commit 2\nUdat.kdl\nOrder.kdl\nend\n");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilingBook book;
        book.write({person("Baker")});
        const std::string before = book.file(store::kRecordFile);
        const store::UserData user = book.user;
        const store::SortIndex index = book.index;

        store::AppendRun run(book);
        c.run(book);
        // Taken after the run, so the journal case can show that taking back left the appended
        // record in place.
        const std::string written = book.file(store::kRecordFile);
        run.takeBack();
        EXPECT_EQ(book.file(store::kRecordFile), c.takenBack ? before : written);
        EXPECT_EQ(book.user == user, c.takenBack);
        EXPECT_EQ(book.index == index, c.takenBack);
    }
}

} // namespace
