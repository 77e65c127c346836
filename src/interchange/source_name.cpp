#include "interchange/source_name.hpp"

#include "platform/code_page/code_page_text.hpp"

#include <algorithm>

namespace interchange {

FittedName fitName(const SourceName& name) {
    FittedName fitted;
    for (int i = 0; i < store::kFieldCount; ++i) {
        const std::string& utf8 = name.fields[i];
        // The record is blank from the start: an empty field needs nothing.
        if (utf8.empty()) continue;
        const auto field = static_cast<store::Field>(i);
        // Printable ASCII goes into the record as it stands, without a copy.
        const bool ascii = platform::isPrintableAscii(utf8);
        platform::CodePageText text;
        if (!ascii) {
            text = platform::codePageFromUtf8(utf8);
            if (text.replaced > 0) fitted.replaced.push_back(field);
            fitted.replacedCharacters += text.replaced;
        }
        std::string_view kept = ascii ? std::string_view(utf8) : std::string_view(text.bytes);
        // Trailing blanks are the record's padding: only what is left must fit.
        while (!kept.empty() && kept.back() == ' ')
            kept.remove_suffix(1);
        const auto width = static_cast<std::size_t>(store::fieldWidth(i));
        if (kept.size() > width) fitted.cut.push_back(field);
        std::copy_n(kept.data(), std::min(kept.size(), width),
                    fitted.record.bytes.data() + store::kFieldSpecs[i].offset);
    }
    return fitted;
}

} // namespace interchange
