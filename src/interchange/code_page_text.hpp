#pragma once

#include "platform/code_page/code_page_text.hpp"

namespace interchange {

// The sync (src/vdir) still names the conversion here; it goes when the sync calls platform's.
using platform::utf8FromCodePage;

} // namespace interchange
