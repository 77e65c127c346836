#include "interchange/source_name.hpp"

#include "interchange/code_page_text.hpp"

namespace interchange {

FittedName fitName(const SourceName& name) {
    FittedName fitted;
    for (int i = 0; i < store::kFieldCount; ++i) {
        const auto field = static_cast<store::Field>(i);
        const CodePageText text = codePageFromUtf8(name.fields[i]);
        // Trailing blanks are the record's padding: only what is left must fit.
        const std::string_view kept =
            std::string_view(text.bytes).substr(0, text.bytes.find_last_not_of(' ') + 1);
        if (static_cast<int>(kept.size()) > store::fieldWidth(i)) fitted.cut.push_back(field);
        if (text.replaced > 0) fitted.replaced.push_back(field);
        fitted.replacedCharacters += text.replaced;
        fitted.record.setField(i, kept);
    }
    return fitted;
}

} // namespace interchange
