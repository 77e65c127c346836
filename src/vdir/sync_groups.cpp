/*
 * Words the notes on groups and room that the planner adds to its plan; nothing here decides or
 * counts.
 */
#include "vdir/sync_groups.hpp"

#include "store/address_record.hpp"

namespace vdir {

std::string groupNames(const std::vector<std::string>& groups) {
    std::string names;
    // Of three groups the second follows a comma and the last " and "; of two, the second is
    // already the last. No groups give an empty text.
    for (std::size_t i = 0; i < groups.size(); ++i)
        names += (i == 0 ? "" : i + 1 == groups.size() ? " and " : ", ") + groups[i];
    return names;
}

std::string leftNote(const std::string& who, const std::vector<std::string>& chosen) {
    return who + ": its card left the groups chosen (" + groupNames(chosen) +
           "): the name stays in the book, in step with its card";
}

// The planner adds all the new cards or none: 5 cards with room for 3 leave all 5 waiting.
std::string noRoomNote(std::size_t cards, int room, const std::vector<std::string>& chosen,
                       bool grouped) {
    std::string note = std::to_string(cards) + " new cards " +
                       (chosen.empty() ? "in the folder" : "of " + groupNames(chosen)) +
                       ", and the book has room for " + std::to_string(room) + " (" +
                       std::to_string(store::kMaxRecords) + " names in all): none is added";
    if (grouped)
        note += chosen.empty() ? "; choose the groups to take with --group (--list-groups shows "
                                 "them)"
                               : "; choose fewer with --group (--list-groups shows them)";
    return note;
}

} // namespace vdir
