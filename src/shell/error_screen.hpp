#pragma once

namespace kit {
struct Program;
}

namespace shell {

enum class ErrorChoice { quit, restart };

// Names the likely causes of a failure and asks whether to end or to start again.
ErrorChoice showErrorScreen(kit::Program& program);

} // namespace shell
