#pragma once

#include "platform/memory_platform.hpp"
#include "support/keys.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// One form typed through: each text followed by Enter, the remaining fields left with Enter.
Keys formOf(std::vector<std::string_view> fields);

// The text that field i shows in the form, at its full width.
std::string fieldOnScreen(const platform::MemoryConsole& console, int field);
// The place of the caret marker under field i, or -1 when it shows none.
int caretOnScreen(const platform::MemoryConsole& console, int field);

} // namespace testing_support
