#pragma once

#include <string_view>

namespace kit {
struct Program;
}

namespace shell {

enum class ErrorChoice { quit, restart };

// Names the likely causes of a failure and the failure's own reason (the file or destination and
// the cause, cut to the screen's width), and asks whether to end or to start again.
ErrorChoice showErrorScreen(kit::Program& program, std::string_view reason);

} // namespace shell
