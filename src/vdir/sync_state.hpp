#pragma once

#include "store/address_record.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vdir {

// Beside the book's three files, which keep their formats: what kardello-sync knows of the folder.
constexpr std::string_view kSyncStateFile = "Sync.kdl";

// What the last sync left of one name of the book and its card in the folder.
struct CardState {
    std::string uid;          // the card's UID as written; empty for a card that has none
    std::string file;         // its file in the folder
    std::uint64_t record = 0; // contentHash of the record, as the book and the card then agreed
    std::uint64_t card = 0;   // contentHash of the card's file as it then was
    bool deleted = false;     // the card was gone from the folder, and the name has not changed
    // The record as the book and the card then agreed, which tells the fields changed in the book
    // since; unknown only in the state of a sync of version 1.
    std::optional<std::array<char, store::kRecordLength>> agreed;

    friend bool operator==(const CardState&, const CardState&) = default;
};

struct SyncState {
    std::string book;               // the book's identity: 32 hexadecimal digits, made once
    std::string folder;             // the folder the book is kept in step with, an absolute path;
                                    // empty before the first sync (an export made the identity)
    std::map<int, CardState> names; // by record number, from 3
    // Cards that hold nothing the book can keep (only an e-mail address): by file, with the
    // contentHash they were told with, so that they are told once.
    std::map<std::string, std::uint64_t> passedOver;
    // The groups the user chose to take new cards from, as given; none: every group.
    std::vector<std::string> groups = {};
    // The names whose cards were in those groups at the last sync, so that a card that leaves
    // them is told.
    std::set<int> inside = {};

    friend bool operator==(const SyncState&, const SyncState&) = default;
};

// 64-bit FNV-1a: tells whether a record or a card changed since the last sync.
std::uint64_t contentHash(std::string_view bytes);

// 32 random hexadecimal digits.
std::string newBookIdentity();

// A RunFailure naming the line where the text is not such a file.
SyncState parseSyncState(std::string_view text);
std::string formatSyncState(const SyncState& state);

// The state file of the book in `bookDir`, or nothing before the first sync.
std::optional<SyncState> loadSyncState(const std::filesystem::path& bookDir);

} // namespace vdir
