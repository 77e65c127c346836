#pragma once

namespace kit {
struct Program;
}

namespace print {

// The printouts that the other-functions menu starts. Each is a modal screen that reads its own
// keys and returns to its caller when done; F10 at a printer-ready screen returns at once.

// A label for each name the user selects, spaced by program.user().labelGap as the caller set it.
void runLabels(kit::Program& program);
// The telephone list of the whole book, 40 names to a page.
void runPhoneList(kit::Program& program);
// Every field of every name, 10 names to a page.
void runTotalListing(kit::Program& program);
// The page for ordering copies. Any key prints it, and it reads that key itself.
void printOrderForm(kit::Program& program);

} // namespace print
