#include "shell/cover_text.hpp"

#include "store/reference_tables.hpp"

#include <algorithm>

namespace shell {

namespace {

// The cover's line "by" and the publisher's name, joined here so that the name is written once.
constexpr std::string_view kBy = "by ";
constexpr auto kByPublisherChars = [] {
    std::array<char, kBy.size() + store::kPublisherName.size()> text{};
    std::copy(store::kPublisherName.begin(), store::kPublisherName.end(),
              std::copy(kBy.begin(), kBy.end(), text.begin()));
    return text;
}();
constexpr std::string_view kByPublisher{kByPublisherChars.data(), kByPublisherChars.size()};

constexpr std::string_view kNotice = "Free to copy and share with friends";

} // namespace

const std::array<std::string_view, kCoverLineCount> CoverText = {
    "",
    "",
    ">> Kardello <<",
    "",
    "",
    "software for you to use easy..",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    kByPublisher,
    store::kPublisherStreet,
    store::kPublisherTown,
    "",
    kNotice,
};

} // namespace shell
