/*
 * Prints the letter, one copy for each selected name. runLetterPrint asks at the printer prompt,
 * takes the print selection, and passes each selected name with the owner's record to printLetter.
 * That writes the letterhead, the address block, the date and the letter's lines, each filled in
 * by mergeLine. The addressee and the owner pass through the same working record, so the addressee
 * has to be copied out before the owner is read.
 */
#include "letter/letter_print.hpp"

#include "kit/program.hpp"
#include "print/address_label.hpp"
#include "print/printer_ready_box.hpp"
#include "print/selection_menu.hpp"
#include "store/number_text.hpp"
#include "store/sort_index.hpp"

#include <algorithm>
#include <array>
#include <vector>

namespace letter {

using print::PrinterOutput;
using store::Field;
using store::WorkingRecord;

namespace {

// The addressee block ends with its address: no empty lines follow it at the letter margin.
constexpr print::AddressLabel kAddressBlock{print::kLetterMargin, 5};

constexpr std::array<kit::ScreenText, 1> kReadyTexts = {{
    {15, 23, store::ColourSlot::instruction, " or any other key to print Letter. "},
}};

// The blanks that centre a text of this length on the printer line; a half goes to the even
// neighbour.
std::string centring(std::size_t length) {
    // The cap at 80 keeps the count from going negative, which the cast below would turn into a
    // huge length. A text of 75 leaves 5 blanks, half is 2.5, so 2 go in front; one of 77 leaves
    // 3, half is 1.5, and again 2 go in front.
    const int blanks = store::halfToEven(80 - static_cast<int>(std::min<std::size_t>(length, 80)));
    return std::string(static_cast<std::size_t>(blanks), ' ');
}

void printLetterhead(PrinterOutput& out, const WorkingRecord& owner) {
    // Centred as if the blank between the names were not there.
    out.text(centring(owner[Field::first_name].size() + owner[Field::family_name].size()));
    out.text(owner[Field::first_name] + " " + owner[Field::family_name]);
    out.lineEnd();

    // Three bare commas are what letterheadAddress returns when every field is empty. The line end
    // still follows, so the phone number keeps its place on the page.
    if (const std::string address = letterheadAddress(owner); address != ",,,") {
        out.text(centring(address.size()));
        out.text(address);
    }
    out.lineEnd();

    const std::string& area = owner[Field::home_area];
    const std::string phone =
        area.empty() ? owner[Field::home_phone] : "(" + area + ") " + owner[Field::home_phone];
    out.text(centring(phone.size()));
    out.text(phone);
    out.lineEnd();
    out.lineEnd();
}

} // namespace

std::string mergeLine(std::string_view line, const WorkingRecord& addressee) {
    // The first names go in first; `own` marks the characters of the letter itself, the only ones
    // searched for the second code.
    std::string text;
    std::vector<bool> own;
    for (std::size_t i = 0; i < line.size();) {
        // The pair is tested at every character, so "**&" with the first name Ann gives "*Ann":
        // the first star stands alone and the other two characters are the code.
        if (line.substr(i, 2) == "*&") {
            text += addressee[Field::first_name];
            // Keeps one mark for each character of `text`; the second pass indexes both with the
            // same `i`.
            own.resize(text.size(), false);
            i += 2;
        } else {
            text += line[i++];
            own.push_back(true);
        }
    }
    const std::string name = addressee[Field::title] + " " + addressee[Field::family_name];
    std::string merged;
    for (std::size_t i = 0; i < text.size();) {
        // Both stars must be the letter's own: a star out of a first name neither makes a code nor
        // completes one. Of "***" the first two become the name and the third stays.
        if (i + 1 < text.size() && own[i] && own[i + 1] && text[i] == '*' && text[i + 1] == '*') {
            merged += name;
            i += 2;
        } else {
            merged += text[i++];
        }
    }
    return merged;
}

std::string letterheadAddress(const WorkingRecord& owner) {
    std::string address;
    // A rural route goes in as it stands, any other box after "P.O. Box", and an empty box adds
    // nothing, not even its comma. Box 12 at 5 Elm St begins "P.O. Box 12,5 Elm St,".
    if (const std::string& box = owner[Field::po_box]; print::isRuralRoute(box))
        address = box + ",";
    else if (!box.empty())
        address = "P.O. Box " + box + ",";
    if (!owner[Field::street_no].empty()) address += owner[Field::street_no] + " ";
    address += owner[Field::street] + ",";
    address += owner[Field::town] + "," + owner[Field::province] + "," + owner[Field::postal_code];
    return address.substr(0, print::kPrinterColumns);
}

void printLetter(PrinterOutput& out, const LetterText& letter, const WorkingRecord& owner,
                 const WorkingRecord& addressee, std::string_view today) {
    const std::string margin(print::kLetterMargin, ' ');
    printLetterhead(out, owner);
    kAddressBlock.print(out, addressee);
    out.lineEnd();
    out.text(margin);
    print::printDate(out, today);
    out.text("\r");
    out.lineEnd();
    // All the lines are printed, empty ones too, each after a blank line, so every copy takes the
    // same number of lines.
    for (int n = 1; n <= kLetterLines; ++n) {
        out.lineEnd();
        out.text(margin);
        out.text(mergeLine(letter.line(n), addressee));
        out.lineEnd();
    }
    out.text("\f");
    out.lineEnd();
}

bool runLetterPrint(kit::Program& program) {
    if (!print::PrinterReadyBox{kReadyTexts}.ask(program.screen)) return false;
    print::choosePrintSelection(program);
    PrinterOutput out(program);
    auto& records = program.records();
    print::forEachSelectedName(program, [&](const WorkingRecord& name) {
        const WorkingRecord addressee = name; // reading the letterhead overwrites the name
        // Read again for every copy, because the working record held the addressee until now.
        records.readWorking(store::kOwnerRecord);
        printLetter(out, program.letter, records.working, addressee, program.today());
    });
    out.finish();
    return true;
}

} // namespace letter
