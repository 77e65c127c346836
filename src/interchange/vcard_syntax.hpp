#pragma once

#include "interchange/vcard_lines.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace interchange {

enum class VcardVersion { v2_1, v3_0, v4_0 };

// The version a card says it is; one without VERSION is read and written as 3.0, which phones
// without a version write.
VcardVersion cardVersion(const CardLines& card);
std::string_view versionText(VcardVersion version); // "2.1", "3.0", "4.0"

// Text escaped for a value or a component of `version`: the backslash and the semicolon, and in
// 3.0 and 4.0 the comma and the line end.
std::string escapeFor(VcardVersion version, std::string_view text);

// A TYPE parameter: ";TYPE=home", in 2.1 ";HOME".
std::string typeParam(VcardVersion version, std::string_view type);

// One property: `head` (group, name and parameters), a colon and the components, escaped and
// joined by semicolons, ended with CR LF. 2.1 has no UTF-8 of its own: a value that is not ASCII,
// or a line longer than 75 octets, is written as UTF-8 quoted-printable with soft line breaks.
// 3.0 and 4.0 fold the line.
std::string propertyLine(VcardVersion version, std::string_view head,
                         const std::vector<std::string>& components);
// The same for a value escaped already.
std::string encodedLine(VcardVersion version, std::string_view head, std::string_view value);

} // namespace interchange
