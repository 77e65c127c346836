#pragma once

namespace kit {
struct Program;
}

namespace print {

// What F5 to F8 on the open book print at once, without a screen of their own: the record last
// read is the one in the RecordBuffer. Each is one printer job.

// F5: the address label, spaced by the label gap.
void printLastReadLabel(kit::Program& program);
// F6: the telephone-list line and an empty line.
void printLastReadListLine(kit::Program& program);
// F7: the total-listing entry.
void printLastReadEntry(kit::Program& program);
// F8: a form feed, to start a new page.
void printFormFeed(kit::Program& program);

} // namespace print
