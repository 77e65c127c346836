#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vdir {

// "Friends", "Friends and Golf", "Family, Friends and Golf": groups as the user named them.
std::string groupNames(const std::vector<std::string>& groups);

// What a sync tells of a name of the book whose card left the groups chosen.
std::string leftNote(const std::string& who, const std::vector<std::string>& chosen);

// What a sync tells of `cards` new cards (of the groups chosen, when there are) that the book has
// no `room` for. `grouped`: some card of the folder names a group, so that --group can choose.
std::string noRoomNote(std::size_t cards, int room, const std::vector<std::string>& chosen,
                       bool grouped);

} // namespace vdir
