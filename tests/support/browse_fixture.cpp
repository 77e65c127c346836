/*
 * Sets up a numbered book and runs the book screen on scripted keys: loadNumberedBook writes and
 * loads the files, then runBook queues the keys and opens the book.
 */
#include "support/browse_fixture.hpp"

#include "browse/book_page.hpp"
#include "store/sort_index.hpp"

#include <cstdio>
#include <string>
#include <vector>

namespace testing_support {

using platform::Key;

void loadNumberedBook(Book& book, int recordCount) {
    std::vector<store::AddressRecord> names;
    for (int n = store::kFirstNamePosition; n <= recordCount; ++n) {
        char family[16];
        std::snprintf(family, sizeof family, "Name %03d", n);
        names.push_back(person(family, "First", "555-0" + std::to_string(100 + n)));
    }
    writeBook(book.dir.path(), names);
    book.load();
    // Set after the load, since for 0 or 1 the loop makes no names and writeBook still counts the
    // two reserved records.
    heldUser(book.program).recordCount = static_cast<std::int16_t>(recordCount);
}

bool runBook(Book& book, Key opening, const Keys& keys) {
    press(book.machine.keyboard, keys);
    try {
        browse::openBook(book.program, opening);
        return true;
    } catch (const platform::ScriptEnded&) {
        return false;
    }
}

} // namespace testing_support
