#pragma once

// The one way the terminal backend includes terminfo (libtinfo): term.h also defines a macro for
// the long name of every capability, and those of the sizes would clash with ours.
#include <term.h>
#undef lines
#undef columns
