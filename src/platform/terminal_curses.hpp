#pragma once

// The one way the terminal backend includes curses: the wide-character interface, and real
// functions instead of macros such as clear() and timeout() that would clash with our names.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#define NCURSES_NOMACROS
#include <curses.h>
