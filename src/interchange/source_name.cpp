#include "interchange/source_name.hpp"

#include "platform/code_page/code_page_text.hpp"

#include <algorithm>

namespace interchange {

FittedName fitName(const SourceName& name) {
    FittedName fitted;
    for (int i = 0; i < store::kFieldCount; ++i) {
        const auto field = static_cast<store::Field>(i);
        const std::string& utf8 = name.fields[i];
        // Printable ASCII goes into the record as it stands, without a copy.
        const bool ascii = platform::isPrintableAscii(utf8);
        const platform::CodePageText text =
            ascii ? platform::CodePageText{} : platform::codePageFromUtf8(utf8);
        const std::string_view bytes =
            ascii ? std::string_view(utf8) : std::string_view(text.bytes);
        // Trailing blanks are the record's padding: only what is left must fit.
        const std::string_view kept = bytes.substr(0, bytes.find_last_not_of(' ') + 1);
        if (static_cast<int>(kept.size()) > store::fieldWidth(i)) fitted.cut.push_back(field);
        if (text.replaced > 0) fitted.replaced.push_back(field);
        fitted.replacedCharacters += text.replaced;
        // The record is blank from the start: only the text is written.
        std::copy_n(kept.data(), std::min<std::size_t>(kept.size(), store::fieldWidth(i)),
                    fitted.record.bytes.data() + store::kFieldSpecs[i].offset);
    }
    return fitted;
}

} // namespace interchange
