#pragma once

#include "letter/letter_text.hpp"
#include "print/printer_output.hpp"
#include "store/address_record.hpp"

#include <string>
#include <string_view>

namespace kit {
struct Program;
}

namespace letter {

// A letter line for one addressee: every "*&" becomes the first name, then every "**" the title,
// a blank and the family name. Only the letter's own text is searched for codes.
std::string mergeLine(std::string_view line, const store::WorkingRecord& addressee);

// The letterhead's address: box, street, town, province and postal code, joined by bare commas,
// at most 80 characters.
std::string letterheadAddress(const store::WorkingRecord& owner);

// One copy of the letter: the owner's letterhead, the addressee's address, the date, the merged
// lines double-spaced, and a form feed.
void printLetter(print::PrinterOutput& out, const LetterText& letter,
                 const store::WorkingRecord& owner, const store::WorkingRecord& addressee,
                 std::string_view today);

// The print run of F1: the printer prompt, the print selection, a letter for each selected name.
// False when the user pressed F10 at the prompt: nothing was printed.
bool runLetterPrint(kit::Program& program);

} // namespace letter
