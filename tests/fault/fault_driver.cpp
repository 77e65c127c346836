// Runs one scripted save on a book, for the fault test: kardello_fault_driver DIR SCENARIO
// (the scenarios that press keys say "the error screen" where they end at it)
//   add      opens the book, adds two names, ends the add with F10
//   edit     opens the book and completes the form of the first name with a title and a note
//            that begin with Qq and Zz
//   import   adds three names from vCards, as kardello-import does
//   goodbye  leaves at the cover with a new memo
//   redo     redoes the alphabetical order
//   letter   writes a letter and saves it over mine.ltr, which holds an older letter
//   check    opens the book as the program does and checks it and mine.ltr (exit 1 and a
//            reason if damaged)
//   check-tail  checks the same, and that the record file holds no record after the counted ones
//            (after a failed add or import)
//   sync-setup  syncs the book with the folder DIR.cards, then changes both: a card changed, a name
//            changed, one changed on both sides, a card deleted and a new one
//   sync     syncs the book with DIR.cards again
//   sync-check  checks the book, syncs it once more and then once again, which must change
//            nothing, and checks that every change of sync-setup arrived
//   sync-new-card  syncs the book with a new folder DIR.cards, then again after a new card
//   first-sync  the same as sync, where the test gives it a book never synced and an empty
//            DIR.cards: a card for each name
//   first-sync-check  checks the book and that every file of DIR.cards is one whole card, syncs
//            once more and then once again, which must change nothing, and checks that the folder
//            holds one card for each name and nothing else
// Keys run out after the scenario; whatever the fault left is then on the disk.
#include "interchange/export_book.hpp"
#include "interchange/import_plan.hpp"
#include "interchange/vcard.hpp"
#include "interchange/vcard_lines.hpp"
#include "letter/letter_file.hpp"
#include "platform/memory_platform.hpp"
#include "platform/run_failure.hpp"
#include "shell/start_up.hpp"
#include "store/alphabetize.hpp"
#include "store/book.hpp"
#include "store/commit.hpp"
#include "store/file_io.hpp"
#include "store/filing_progress.hpp"
#include "support/editor_fixture.hpp"
#include "support/keys.hpp"
#include "vdir/record_card.hpp"
#include "vdir/sync_book.hpp"
#include "vdir/sync_state.hpp"

#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

namespace {

using namespace testing_support;

bool showsTheErrorScreen(const platform::MemoryPlatform& machine) {
    return machine.console.rowText(5, 10, 32) == " An ERROR has occured. ";
}

// Says "the error screen" where the keys end at it.
int runKeys(const std::filesystem::path& dir, const Keys& keys) {
    platform::MemoryPlatform machine;
    press(machine.keyboard, keys);
    try {
        shell::runKardello(machine.platform, dir);
    } catch (const platform::ScriptEnded&) {
    }
    if (showsTheErrorScreen(machine)) std::cout << "the error screen\n";
    return 0;
}

// "damaged: WHY" for the test to read, and the status of a damaged book.
int damagedBook(const std::string& why, std::ostream& out = std::cout) {
    out << "damaged: " << why << "\n";
    return 1;
}

// Every record 3..recordCount at exactly one position, the counts in agreement, each name once,
// an edited name whole; with `tail`, no record after the counted ones.
int check(const std::filesystem::path& dir, std::ostream& out = std::cout, bool tail = false) {
    const auto damaged = [&](const std::string& why) { return damagedBook(why, out); };
    store::Book book(dir);
    try {
        book.load();
    } catch (const platform::RunFailure& failure) {
        return damaged(std::string("does not open: ") + failure.what());
    }
    const int count = book.user().recordCount;
    if (book.user().sortedCount != count)
        return damaged("sorted count " + std::to_string(book.user().sortedCount) + " but count " +
                       std::to_string(count));
    std::set<int> seen;
    std::set<std::string> names;
    bool edited = false;
    for (int p = 3; p <= count; ++p) {
        const int r = book.index().position[p];
        if (r < 3 || r > count || !seen.insert(r).second)
            return damaged("position " + std::to_string(p) + " holds record " + std::to_string(r));
        book.records().readRecord(r);
        if (!names.insert(store::sortKey(book.records().buffer)).second)
            return damaged("a name stands twice: " + store::sortKey(book.records().buffer));
        // The edit writes both ends of the record: a torn write shows one without the other.
        const bool title = book.records().buffer.field(store::Field::title).starts_with("Qq");
        edited = edited || title;
        if (title != book.records().buffer.field(store::Field::note).starts_with("Zz"))
            return damaged("record " + std::to_string(r) + " is torn: " +
                           std::string(book.records().buffer.field(store::Field::title)) + "/" +
                           std::string(book.records().buffer.field(store::Field::note)));
    }
    const auto size = std::filesystem::file_size(dir / store::kRecordFile);
    if (tail && size != static_cast<std::uintmax_t>(count) * store::kRecordLength)
        return damaged("kdl.kdl holds " + std::to_string(size) + " bytes for " +
                       std::to_string(count) + " records");
    // And the program itself opens it, at a page, not at the error screen.
    platform::MemoryPlatform machine;
    press(machine.keyboard, "a");
    try {
        shell::runKardello(machine.platform, dir);
    } catch (const platform::ScriptEnded&) {
    }
    if (showsTheErrorScreen(machine)) return damaged("the program shows the error screen");
    // The letter file holds the older letter or the new one, whole.
    std::string letterFile;
    if (std::filesystem::exists(dir / "mine.ltr")) {
        std::array<std::string, letter::kLetterLines> lines;
        try {
            lines = letter::parseLetterFile(store::readWholeFile(dir / "mine.ltr"));
        } catch (const platform::RunFailure& failure) {
            return damaged(std::string("mine.ltr: ") + failure.what());
        }
        if (!(lines[0] == "Old letter" && lines[1].empty()) &&
            !(lines[0] == "Dear ;" && lines[1] == "New letter" && lines[19] == "Yours truly;"))
            return damaged("mine.ltr holds neither letter: " + lines[0] + " / " + lines[1]);
        letterFile = lines[1].empty() ? ", the older letter" : ", the new letter";
    }
    out << count - 2 << " names" << (edited ? ", one edited" : "") << letterFile << "\n";
    return 0;
}

int importNames(const std::filesystem::path& dir) {
    constexpr std::string_view kCards =
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Abbott;Ida;;;\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Moss;Ed;;;\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Yates;Lu;;;\r\nEND:VCARD\r\n";
    store::Book book(dir);
    try {
        book.load();
        const auto plan =
            interchange::planImport(book.readRecords(), interchange::readVcardFile(kCards));
        interchange::addNames(book, plan, "02-03-1991");
    } catch (const platform::RunFailure&) {
    }
    return 0;
}

std::filesystem::path cardsOf(const std::filesystem::path& dir) {
    return dir.string() + ".cards";
}

vdir::SyncPlan syncOnce(const std::filesystem::path& dir, bool write = true) {
    store::Book book(dir);
    book.load();
    return vdir::syncBook(book, std::filesystem::canonical(cardsOf(dir)), {.write = write},
                          "02-03-1991");
}

std::filesystem::path cardOf(const std::filesystem::path& dir, int n) {
    return cardsOf(dir) / (vdir::bookUid(vdir::loadSyncState(dir)->book, n) + ".vcf");
}

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

void writeText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

void replaceIn(const std::filesystem::path& file, const std::string& from, const std::string& to) {
    std::string text = readText(file);
    const auto at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error(file.string() + " lacks " + from);
    writeText(file, text.replace(at, from.size(), to));
}

void setNote(const std::filesystem::path& dir, int n, std::string_view note) {
    store::WritableRecordFile records(dir / store::kRecordFile);
    records.readRecord(n);
    records.setField(store::Field::note, note);
    records.writeRecord(n);
}

// A first sync, then one that only adds the name of a new card.
int syncANewCard(const std::filesystem::path& dir) {
    std::filesystem::create_directory(cardsOf(dir));
    syncOnce(dir);
    // Flushed, as a phone's sync would leave it: the order check is about the program's writes.
    store::replaceFile(
        cardsOf(dir) / "phone-1.vcf",
        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:phone-1\r\nN:Keller;Grace;;;\r\nEND:VCARD\r\n");
    syncOnce(dir);
    return 0;
}

int setUpSync(const std::filesystem::path& dir) {
    std::filesystem::create_directory(cardsOf(dir));
    syncOnce(dir);
    replaceIn(cardOf(dir, 10), "(613) 555-0149", "(613) 555-0199");
    setNote(dir, 11, "Moved to Perth");
    setNote(dir, 12, "Pierogi at Easter too");
    replaceIn(cardOf(dir, 12), "Makes pierogi every Christmas", "Makes pierogi at Christmas only");
    std::filesystem::remove(cardOf(dir, 13));
    writeText(cardsOf(dir) / "phone-1.vcf",
              "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:phone-1\r\nN:Keller;Grace;;;\r\nEND:VCARD\r\n");
    return 0;
}

// check's one line on the book a stopped sync left, without its end; nothing, the line said, when
// the book is damaged.
std::optional<std::string> checkedBook(const std::filesystem::path& dir) {
    std::ostringstream left;
    const int sound = check(dir, left);
    std::string outcome = left.str();
    outcome.pop_back();
    if (sound == 0) return outcome;
    std::cout << outcome << "\n";
    return std::nullopt;
}

// The next sync completes what a stopped one left, and the one after it finds nothing to do; why
// not, or "".
std::string syncedTwiceMore(const std::filesystem::path& dir) {
    try {
        syncOnce(dir);
        const vdir::SyncPlan again = syncOnce(dir, false);
        if (!again.cards.empty() || again.changesBook() || again.stateChanged)
            return "a sync after the sync still moves";
    } catch (const platform::RunFailure& failure) {
        return std::string("the next sync fails: ") + failure.what();
    }
    return "";
}

// What a sync of sync-setup's changes must leave, however it was stopped before.
int checkSync(const std::filesystem::path& dir) {
    const auto damaged = [](const std::string& why) { return damagedBook(why); };
    // One line: what the stopped sync left, and that the next completed it.
    const std::optional<std::string> outcome = checkedBook(dir);
    if (!outcome) return 1;
    if (const std::string why = syncedTwiceMore(dir); !why.empty()) return damaged(why);
    store::Book book(dir);
    book.load();
    const auto field = [&](int n, store::Field f) {
        book.records().readRecord(n);
        return store::trimTrailingBlanks(book.records().buffer.field(f));
    };
    const auto cardHas = [&](int n, const std::string& text) {
        return readText(cardOf(dir, n)).find(text) != std::string::npos;
    };
    bool kept = false;
    for (const auto& entry : std::filesystem::directory_iterator(cardsOf(dir)))
        kept = kept || (entry.path().string().find(".conflict") != std::string::npos &&
                        readText(entry.path()).find("at Christmas only") != std::string::npos);
    if (field(10, store::Field::home_phone) != "555-0199")
        return damaged("record 10 lacks the card's number");
    if (!cardHas(11, "NOTE:Moved to Perth")) return damaged("the card of record 11 lacks its note");
    if (field(12, store::Field::note) != "Pierogi at Easter too" || !cardHas(12, "Easter"))
        return damaged("the book's version of record 12 was lost");
    if (!kept) return damaged("the card of record 12 was lost");
    if (book.user().recordCount != 63 || field(63, store::Field::family_name) != "Keller")
        return damaged("the new card is not the one new name");
    if (std::filesystem::exists(cardOf(dir, 13))) return damaged("the deleted card came back");
    std::cout << *outcome << ", then synced\n";
    return 0;
}

// Every file of the folder one whole card, and after two more syncs one card for each name and
// nothing else: no temporary left, no name written twice.
int checkFirstSync(const std::filesystem::path& dir) {
    const auto damaged = [](const std::string& why) { return damagedBook(why); };
    const auto cards = [&](std::string& problem) {
        std::set<std::string> uids;
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(cardsOf(dir))) {
            const std::string name = entry.path().filename().string();
            ++files;
            if (!name.ends_with(".vcf")) {
                problem = "the folder holds " + name;
                continue;
            }
            const std::string text = readText(entry.path());
            const interchange::CardFile read = interchange::readCardFile(text);
            if (read.cards.size() != 1 || !read.skipped.empty() || !text.ends_with("END:VCARD\r\n"))
                problem = name + " is no whole card";
            else
                uids.insert(vdir::cardUid(read.cards.front()));
        }
        if (problem.empty() && uids.size() != static_cast<std::size_t>(files))
            problem = std::to_string(files) + " files for " + std::to_string(uids.size()) + " UIDs";
        return files;
    };
    const std::optional<std::string> outcome = checkedBook(dir);
    if (!outcome) return 1;
    std::string problem;
    const int before = cards(problem);
    // Temporaries a kill left are written over by the next sync; anything else is a fault.
    if (!problem.empty() && !problem.ends_with(".new")) return damaged(problem);
    if (const std::string why = syncedTwiceMore(dir); !why.empty()) return damaged(why);
    problem.clear();
    const int after = cards(problem);
    if (!problem.empty()) return damaged(problem);
    store::Book book(dir);
    book.load();
    if (after != book.user().recordCount - 2)
        return damaged(std::to_string(after) + " cards for " +
                       std::to_string(book.user().recordCount - 2) + " names");
    std::cout << *outcome << ", "
              << (before == after ? "all" : std::to_string(before)) + " cards, then synced\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: kardello_fault_driver DIR "
                     "add|edit|import|goodbye|redo|letter|check|check-tail|sync-setup|sync|sync-"
                     "check|sync-new-card|first-sync|first-sync-check\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const std::string scenario = argv[2];
    if (scenario == "add")
        return runKeys(dir, "a" + keyF(4) + formOf({"", "Zoe", "Young"}) +
                                formOf({"Mr", "Al", "Quinn"}) + keyF10);
    if (scenario == "edit")
        return runKeys(dir, "a" + keyF(2) +
                                formOf({"Qq", "", "", "", "", "", "", "", "", "", "", "", "", "",
                                        "", "", "", "Zz"}) +
                                keyF10);
    if (scenario == "import") return importNames(dir);
    if (scenario == "goodbye") return runKeys(dir, keyF10 + "Gone fishing\r");
    if (scenario == "redo") {
        store::Book book(dir);
        store::SilentFiling quietly;
        try {
            book.load();
            book.redoAlphabeticalOrder(quietly);
        } catch (const platform::RunFailure&) {
        }
        return 0;
    }
    if (scenario == "letter")
        return runKeys(dir, "a" + keyF(3) + "w" + keyDown + "New letter" + keyF(4) + "mine\r");
    if (scenario == "check") return check(dir);
    if (scenario == "check-tail") return check(dir, std::cout, true);
    if (scenario == "sync-setup") return setUpSync(dir);
    if (scenario == "sync" || scenario == "first-sync") {
        try {
            syncOnce(dir);
        } catch (const platform::RunFailure&) {
        }
        return 0;
    }
    if (scenario == "sync-check") return checkSync(dir);
    if (scenario == "sync-new-card") return syncANewCard(dir);
    if (scenario == "first-sync-check") return checkFirstSync(dir);
    std::cerr << "kardello_fault_driver: no scenario " << scenario << "\n";
    return 2;
}
