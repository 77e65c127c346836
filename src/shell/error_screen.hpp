#pragma once

namespace shell {

struct Program;

enum class ErrorChoice { quit, restart };

// Names the likely causes of a failure and asks whether to end or to start again.
ErrorChoice showErrorScreen(Program& program);

} // namespace shell
