/*
 * Prepares a loaded book for the letter editor and runs it on scripted keys. The constructor
 * writes three names already in alphabetical order, so record and position numbers agree, then
 * fills in the owner's entry through the loaded program.
 */
#include "support/letter_fixture.hpp"

#include "letter/letter_editor.hpp"
#include "store/sort_index.hpp"
#include "support/print_fixture.hpp"

namespace testing_support {

// title, first_name, family_name, spouse, po_box, street_no, street, town, province, country,
// postal_code, home_area, home_phone, work_area, work_phone, birthday, anniversary, note
LetterBook::LetterBook() {
    writeBook(dir.path(),
              {recordOf({"", "Ann", "Lee", "", "", "10", "Elm St", "Perth", "ON", "", "K7H 1A1"}),
               recordOf({"Mrs", "Bea", "Moore", "", "RR 2", "", "", "Almonte", "ON", "Canada",
                         "K0A 1A0", "", "", "", "", "", "", "friend"}),
               recordOf({"Dr", "Carl", "Young", "", "", "", "Main St", "Ottawa", "ON", "",
                         "K1P 1J1", "", "", "", "", "", "", "friend"})});
    load();
    auto& records = program.records();
    records.buffer = recordOf({"", "Pat", "Owner", "", "12", "5", "Main St", "Springfield", "ON",
                               "", "K1A 0B1", "123", "555-0100"});
    program.replaceRecord(store::kOwnerRecord);
    // The buffer was used for the owner's entry; reading record 3 puts Ann Lee there before a test
    // begins.
    records.readRecord(store::kFirstNamePosition);
}

bool LetterBook::run(const Keys& keys) {
    press(machine.keyboard, keys);
    try {
        letter::runLetterEditor(program);
        return true;
    } catch (const platform::ScriptEnded&) {
        return false;
    }
}

std::string LetterBook::shownLine(int line) const {
    return machine.console.rowText(line + 2, 5, 74);
}

} // namespace testing_support
