#pragma once

#include "store/address_record.hpp"

#include <functional>

namespace kit {
struct Program;
}

namespace print {

// The print selection menu: shows it, reads an answer of up to 10 characters and sets
// program.selection from it. Every answer selects: there is no way back from the menu.
void choosePrintSelection(kit::Program& program);

// Reads the name at each sorted position of the selection, in order, trims it into the
// WorkingRecord and hands it to `printName` when it passes.
void forEachSelectedName(kit::Program& program,
                         const std::function<void(const store::WorkingRecord&)>& printName);

} // namespace print
