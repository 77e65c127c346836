#pragma once

#include <string>
#include <string_view>

namespace platform {

// Text from files and folders as a terminal may be shown it: every control character (an escape
// sequence would retitle or clear the window), C1 control and byte that is no UTF-8 becomes ?.
// Line ends stay, for messages of several lines.
std::string terminalText(std::string_view utf8);

} // namespace platform
