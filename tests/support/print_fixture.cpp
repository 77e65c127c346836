/*
 * Makes records from rows of field texts, in stored or trimmed form, and runs a printout with its
 * keys queued first.
 */
#include "support/print_fixture.hpp"

#include "platform/memory_platform.hpp"

namespace testing_support {

store::AddressRecord recordOf(const Fields& fields) {
    store::AddressRecord record;
    // A row may stop early: the rest of the array holds empty texts, which are set like the
    // others.
    for (int i = 0; i < store::kFieldCount; ++i)
        record.setField(i, fields[i]);
    return record;
}

store::WorkingRecord workingOf(const Fields& fields) {
    store::WorkingRecord working;
    for (int i = 0; i < store::kFieldCount; ++i)
        working[i] = store::trimTrailingBlanks(fields[i]);
    return working;
}

bool runWith(Book& book, void (*run)(kit::Program&), const Keys& keys) {
    press(book.machine.keyboard, keys);
    // Running out of keys arrives as an exception out of the printout and becomes false.
    try {
        run(book.program);
        return true;
    } catch (const platform::ScriptEnded&) {
        return false;
    }
}

} // namespace testing_support
