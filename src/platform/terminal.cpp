// Placeholder until the ncursesw backend lands.
#include "platform/terminal.hpp"

#include <stdexcept>

namespace platform {
struct TerminalPlatform::Impl {};
TerminalPlatform::TerminalPlatform() { throw std::runtime_error("terminal backend not built yet"); }
TerminalPlatform::~TerminalPlatform() = default;
Platform& TerminalPlatform::platform() { throw std::runtime_error("no terminal"); }
} // namespace platform
