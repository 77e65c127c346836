#pragma once

namespace shell {
struct Program;
}

namespace print {

// What F5 to F8 on the open book print at once, without a screen of their own: the record last
// read is the one in the RecordBuffer. Each is one printer job.

// F5: the address label, spaced by the label gap.
void printLastReadLabel(shell::Program& program);
// F6: the telephone-list line and an empty line.
void printLastReadListLine(shell::Program& program);
// F7: the total-listing entry.
void printLastReadEntry(shell::Program& program);
// F8: a form feed, to start a new page.
void printFormFeed(shell::Program& program);

} // namespace print
