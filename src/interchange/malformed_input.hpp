#pragma once

#include <stdexcept>
#include <string>

namespace interchange {

// What of a file cannot be read, and where: `line` counted from 1.
struct Problem {
    int line;
    std::string what;
};

// A file that cannot be read as a whole: nothing of it is added.
struct MalformedInput : std::runtime_error {
    MalformedInput(int line, const std::string& reason)
        : std::runtime_error("line " + std::to_string(line) + ": " + reason), line(line),
          reason(reason) {}
    explicit MalformedInput(const Problem& p) : MalformedInput(p.line, p.what) {}
    int line;
    std::string reason;
};

} // namespace interchange
