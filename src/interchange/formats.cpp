#include "interchange/formats.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace interchange {

namespace {

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool beginsWithVcard(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    bytes.remove_prefix(std::min(bytes.size(), bytes.find_first_not_of(" \t\r\n")));
    return lowerCase(bytes.substr(0, 11)) == "begin:vcard";
}

} // namespace

std::optional<Format> writtenFormat(std::string_view name) {
    for (const FileFormat& f : kFormats)
        if (f.written && f.name == name) return f.format;
    return std::nullopt;
}

std::string writtenFormatNames() {
    std::string names, last;
    for (const FileFormat& f : kFormats) {
        if (!f.written) continue;
        if (!last.empty()) names += (names.empty() ? "" : ", ") + last;
        last = f.name;
    }
    return names.empty() ? last : names + " or " + last;
}

bool isVcardFile(std::string_view name, std::string_view bytes) {
    const std::string extension =
        lowerCase(std::filesystem::path(std::string(name)).extension().string());
    for (const FileFormat& f : kFormats)
        if (f.read && !extension.empty() &&
            std::find(f.extensions.begin(), f.extensions.end(), extension) != f.extensions.end())
            return f.format == Format::vcard;
    return beginsWithVcard(bytes);
}

} // namespace interchange
