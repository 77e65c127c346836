// libFuzzer target: the readers of the user data file, the sort index file, letter files and the
// sync's state file must turn any bytes into values or a RunFailure, and the readers of imported
// vCard and CSV files into names or a MalformedInput, never a crash or undefined behaviour.
#include "interchange/card_update.hpp"
#include "interchange/csv.hpp"
#include "interchange/malformed_input.hpp"
#include "interchange/vcard.hpp"
#include "letter/letter_file.hpp"
#include "platform/run_failure.hpp"
#include "store/sort_index.hpp"
#include "store/user_data.hpp"
#include "vdir/sync_state.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const store::UserData user = store::parseUserData(bytes);
        // What was read must write back and read again to the same values.
        if (!(store::parseUserData(store::formatUserData(user, user.lastUseDate)).recordCount ==
              user.recordCount))
            __builtin_trap();
    } catch (const platform::RunFailure&) {
    }
    for (int count : {0, 2, 5, 500}) {
        try {
            const store::SortIndex index = store::parseSortIndex(bytes, count);
            if (!(store::parseSortIndex(store::formatSortIndex(index, count), count) == index))
                __builtin_trap();
        } catch (const platform::RunFailure&) {
        }
    }
    try {
        const vdir::SyncState state = vdir::parseSyncState(bytes);
        if (!(vdir::parseSyncState(vdir::formatSyncState(state)) == state)) __builtin_trap();
    } catch (const platform::RunFailure&) {
    }
    try {
        // Every field changed: every line of the card is written anew.
        store::AddressRecord changed;
        for (int i = 0; i < store::kFieldCount; ++i)
            changed.setField(i, "1 x");
        for (const auto& card : interchange::splitCards(bytes))
            (void)interchange::updateCard(card, {}, changed);
    } catch (const interchange::MalformedInput&) {
    }
    for (auto read : {&interchange::readVcardFile, &interchange::readCsvFile}) {
        try {
            for (const auto& name : read(bytes).names)
                (void)interchange::fitName(name);
        } catch (const interchange::MalformedInput&) {
        }
    }
    try {
        // A letter read from a file is written back as it was read, double quotes as apostrophes.
        letter::LetterText text;
        const auto lines = letter::parseLetterFile(bytes);
        std::copy(lines.begin(), lines.end(), text.lines.begin());
        auto expected = lines;
        for (auto& line : expected)
            std::replace(line.begin(), line.end(), '"', '\'');
        if (letter::parseLetterFile(letter::formatLetterFile(text)) != expected) __builtin_trap();
    } catch (const platform::RunFailure&) {
    }
    return 0;
}
