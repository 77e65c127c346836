#pragma once

#include "kit/print_selection.hpp"

namespace print {

// The selection is kept in the Program, below the screens; the printouts name it as their own.
using kit::PrintSelection;

} // namespace print
