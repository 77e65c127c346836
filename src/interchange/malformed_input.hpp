#pragma once

#include <stdexcept>
#include <string>

namespace interchange {

// A file that cannot be read as a whole: nothing of it is added. `line` is where the fault is,
// counted from 1.
struct MalformedInput : std::runtime_error {
    MalformedInput(int line, const std::string& what)
        : std::runtime_error("line " + std::to_string(line) + ": " + what), line(line) {}
    int line;
};

} // namespace interchange
