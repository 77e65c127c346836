#pragma once

namespace kit {
struct Program;
}

namespace other {

// The read-only screens of the built-in tables. Each is drawn once and returns as soon as a key
// is waiting, without reading it: the menu throws that key away.

// MonthDisplay: each month with its flower and birthstone.
void showMonthDisplay(kit::Program& program);
// ZodiacDisplay: the twelve signs with their dates.
void showZodiacDisplay(kit::Program& program);
// GiftDisplay: the anniversary gifts, the first to the tenth on the left, the fifteenth on the
// right.
void showGiftDisplay(kit::Program& program);

} // namespace other
