#pragma once

#include "kit/letter_text.hpp"

namespace letter {

// The letter is kept in the Program, below the screens; the letter writer names it as its own.
using kit::kLetterLines;
using kit::kLineWidth;
using kit::kOverflowLine;
using kit::LetterText;

} // namespace letter
