/*
 * Checks how planSync reconciles a book's records with a folder of vCard files, given the state
 * the last sync left. Sides holds all three in memory; its sync() plans and then applies the plan
 * to them, so the next plan starts from the result. Most tests sync once for a common baseline,
 * change one or both sides, sync again and compare notes, written files and records.
 * expectNothingMoves then plans once more, because a finished sync must leave nothing to do.
 */
#include "vdir/sync_plan.hpp"

#include "interchange/field_names.hpp"
#include "interchange/import_plan.hpp"
#include "interchange/vcard.hpp"
#include "platform/run_failure.hpp"
#include "support/book_fixture.hpp"
#include "vdir/record_card.hpp"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <utility>

namespace {

using store::Field;
using testing_support::person;
using vdir::SyncPlan;

// The uids of the book's own cards derive from this id, which is also in the starting state, so
// uidOf and fileOf can predict them.
constexpr const char* kBook = "0123456789abcdef0123456789abcdef";

std::string uidOf(int n) {
    return vdir::bookUid(kBook, n);
}
std::string fileOf(int n) {
    return uidOf(n) + ".vcf";
}

// Fields are compared without the blanks that fill them up to their width.
std::string trimmed(const store::AddressRecord& record, Field f) {
    return store::trimTrailingBlanks(record.field(f));
}

// `lines` is joined directly to END:VCARD, so whatever is passed must end in its own \r\n.
std::string phoneCard(std::string_view uid, std::string_view lines) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + std::string(uid) + "\r\n" + std::string(lines) +
           "END:VCARD\r\n";
}

// A book's records and a folder in memory, and what the last sync left: a sync plans and then
// carries out its plan as kardello-sync would.
struct Sides {
    // Record n is at index n - 1: Lee is record 3 at index 2, and the first name added later
    // becomes record 6 at index 5.
    std::vector<store::AddressRecord> records{2}; // records 1 and 2, then the names
    std::map<std::string, std::string> texts;     // the folder's cards, by file
    std::set<std::string> others;                 // the folder's other files
    // No names are known yet, so the first sync() of a test is a first sync for the planner too.
    vdir::SyncState state{kBook, "/cards", {}, {}};

    Sides() {
        records.push_back(person("Lee", "Ann", "555-0100"));
        records.push_back(person("Baker", "Tom", "555-0101"));
        records.push_back(person("Young", "Zoe", "555-0102"));
    }

    // Works out a plan and changes nothing. Cards are listed in file name order, as the map keeps
    // them, while their text is fetched through the callback when the planner asks for it; at()
    // throws for a file that is not there.
    SyncPlan plan() const {
        vdir::Folder folder{{}, others, [this](const std::string& file) { return texts.at(file); }};
        for (const auto& [file, text] : texts)
            folder.cards.push_back({file, false});
        return vdir::planSync(records, folder, state);
    }
    // Applies a plan to both sides. The additions go on the end, which gives them the record
    // numbers following the last one, and the state is replaced with the one the plan made, so a
    // second call sees this sync as the last.
    SyncPlan sync() {
        SyncPlan made = plan();
        writeCards(made);
        for (const vdir::RecordChange& change : made.changes)
            records[change.number - 1] = change.record;
        records.insert(records.end(), made.additions.begin(), made.additions.end());
        state = made.state;
        return made;
    }
    // Separate from sync() so that a test can stop between writing the folder and updating the
    // book and the state.
    void writeCards(const SyncPlan& made) {
        for (const vdir::CardWrite& write : made.cards) {
            if (write.file.ends_with(".vcf")) {
                put(write.file, write.text);
            } else {
                // A name such as "phone-1.vcf.conflict" does not end in ".vcf": the copy is no
                // card for the next plan, but is listed among the other files.
                others.insert(write.file);
                kept[write.file] = write.text;
            }
        }
    }

    void put(const std::string& file, const std::string& text) { texts[file] = text; }
    // Returns null when the folder has no such file. The pointer leads into the map and goes stale
    // once that file is removed.
    const std::string* find(const std::string& file) const {
        const auto found = texts.find(file);
        return found == texts.end() ? nullptr : &found->second;
    }
    std::string* find(const std::string& file) {
        // The cast is valid because this overload runs on a Sides that is not const; the const one
        // does the lookup.
        return const_cast<std::string*>(std::as_const(*this).find(file));
    }
    // Needs the card of record n to be in the folder under its own uid, since the result of find
    // is dereferenced unchecked.
    std::string& card(int n) { return *find(fileOf(n)); }
    void edit(const std::string& file, std::string_view from, std::string_view to) {
        std::string& text = *find(file);
        const auto at = text.find(from);
        // A text that isn't in the card would leave the change unmade and the test checking
        // nothing. ASSERT_NE returns from edit alone, so the calling test carries on, marked as
        // failed.
        ASSERT_NE(at, std::string::npos) << from;
        // Replaces the first occurrence and leaves later ones as they are.
        text.replace(at, from.size(), to);
    }
    void remove(const std::string& file) { texts.erase(file); }

    std::map<std::string, std::string> kept; // the conflict copies
};

// Plans without applying. The front() calls in messages are evaluated only when the check has
// failed, that is, when there is an element to show.
void expectNothingMoves(const Sides& sides) {
    const SyncPlan again = sides.plan();
    EXPECT_TRUE(again.cards.empty()) << again.cards.front().file;
    EXPECT_TRUE(again.changes.empty());
    EXPECT_TRUE(again.additions.empty());
    EXPECT_FALSE(again.stateChanged);
}

TEST(SyncPlan, WritesEveryNameAsACardOfItsOwnUidAndThenNothingMoves) {
    Sides sides;
    sides.records.push_back(store::AddressRecord{}); // a name left empty is a card too
    // Four names, records 3 to 6, the last of them empty. The state knows none of them, so each
    // gets a card.
    const SyncPlan first = sides.sync();
    ASSERT_EQ(first.cards.size(), 4u);
    for (int n = 3; n <= 6; ++n) {
        SCOPED_TRACE(n);
        // cards[0] belongs to record 3, so the card of record n is at n - 3 while the record
        // itself is at n - 1.
        EXPECT_EQ(first.cards[n - 3].file, fileOf(n));
        EXPECT_EQ(first.cards[n - 3].text, vdir::recordCard(sides.records[n - 1], uidOf(n)));
        EXPECT_EQ(first.state.names.at(n).uid, uidOf(n));
    }
    EXPECT_TRUE(first.cards[0].text.starts_with("BEGIN:VCARD\r\nVERSION:4.0\r\nUID:" + uidOf(3) +
                                                "\r\nFN:Ann Lee\r\n"));
    // Writing the cards of a first sync is counted but gives no note.
    EXPECT_TRUE(first.notes.empty());
    EXPECT_EQ(first.counts.written, 4);
    expectNothingMoves(sides);
}

// Each case is one kind of change after a baseline sync. Notes and written files are compared as
// whole lists, so their order and the absence of extra ones are checked as well; `check` looks at
// what those lists cannot show and may be empty.
TEST(SyncPlan, CarriesAChangeToTheOtherSideAndThenNothingMoves) {
    struct Case {
        const char* what;
        std::function<void(Sides&)> change;
        std::vector<std::string> notes;
        std::vector<std::string> written; // files
        std::function<void(const Sides&, const SyncPlan&)> check;
    };
    const auto phoneOf = [](const Sides& s, int n) {
        return trimmed(s.records[n - 1], Field::home_phone);
    };
    const Case cases[] = {
        {"changed on the phone",
         [](Sides& s) { s.edit(fileOf(3), "555-0100", "555-0199"); },
         {"Lee, Ann: its card changed: the name changes in the book"},
         {},
         [&](const Sides& s, const SyncPlan& plan) {
             // The number travelled from the card to record 3; no file is written, as the card
             // already has it.
             EXPECT_EQ(phoneOf(s, 3), "555-0199");
             EXPECT_EQ(plan.counts.changed, 1);
         }},
        {"renamed on the phone",
         [](Sides& s) { s.edit(fileOf(3), "N:Lee;Ann;;;", "N:Lee-Smith;Ann;;;"); },
         {"Lee, Ann: its card changed: the name changes in the book (to Lee-Smith, Ann)"},
         {},
         [](const Sides& s, const SyncPlan&) {
             EXPECT_EQ(trimmed(s.records[2], Field::family_name), "Lee-Smith");
         }},
        {"changed in the book",
         [](Sides& s) { s.records[3].setField(Field::home_phone, "555-0111"); },
         {"Baker, Tom: home_phone written to its card " + fileOf(4)},
         {fileOf(4)},
         [](const Sides& s, const SyncPlan&) {
             // The card holds the new number in its home telephone line, so the change travelled
             // from the book to the folder.
             EXPECT_NE(s.find(fileOf(4))->find("TEL;TYPE=home:555-0111"), std::string::npos);
         }},
        {"changed on both sides, differently",
         [](Sides& s) {
             // The same field gets 555-0111 in the book and 555-0199 in the card, so the two
             // cannot both be kept in place.
             s.records[2].setField(Field::home_phone, "555-0111");
             s.edit(fileOf(3), "555-0100", "555-0199");
         },
         {"Lee, Ann: changed in the book and in the folder: the book's version stays, and the "
          "folder's is kept in " +
              fileOf(3) + ".conflict",
          "Lee, Ann: home_phone written to its card " + fileOf(3)},
         {fileOf(3) + ".conflict", fileOf(3)},
         [&](const Sides& s, const SyncPlan& plan) {
             EXPECT_EQ(phoneOf(s, 3), "555-0111");
             // The folder's number survives in the copy. The copy comes before the card in the
             // list of writes, so the card is not overwritten until its text has been put aside.
             EXPECT_NE(s.kept.at(fileOf(3) + ".conflict").find("555-0199"), std::string::npos);
             EXPECT_EQ(plan.counts.conflicts, 1);
         }},
        {"changed on both sides alike",
         [](Sides& s) {
             // Both sides reach the same number on their own: there is nothing to tell, write or
             // put aside, and the new number simply becomes the agreed one.
             s.records[2].setField(Field::home_phone, "555-0199");
             s.edit(fileOf(3), "555-0100", "555-0199");
         },
         {},
         {},
         {}},
        {"an e-mail address added on the phone",
         [](Sides& s) { s.edit(fileOf(3), "END:VCARD", "EMAIL:ann@example.org\r\nEND:VCARD"); },
         {},
         {},
         [](const Sides& s, const SyncPlan& plan) {
             EXPECT_TRUE(plan.changes.empty());
             EXPECT_TRUE(plan.stateChanged); // the card's new text is known from now on
             // The book has no field for the address, so the record must stay the same byte for
             // byte.
             EXPECT_EQ(s.records[2].bytes, person("Lee", "Ann", "555-0100").bytes);
         }},
        {"deleted on the phone",
         [](Sides& s) { s.remove(fileOf(5)); },
         {"Young, Zoe: its card was deleted from the folder: the name stays in the book, and its "
          "card comes back when the name changes"},
         {},
         [](const Sides& s, const SyncPlan& plan) {
             // Two reserved records and three names: deleting a card removes no name. The state
             // marks it instead, which keeps the next plan from telling it again.
             EXPECT_EQ(s.records.size(), 5u);
             EXPECT_TRUE(plan.state.names.at(5).deleted);
             EXPECT_EQ(plan.counts.deleted, 1);
         }},
        {"made on the phone",
         [](Sides& s) {
             s.put("phone-1.vcf",
                   phoneCard("phone-1", "N:Nowak;Zofia;;;\r\nTEL;TYPE=CELL:555-0142\r\n"));
         },
         {"Nowak, Zofia (phone-1.vcf): new in the folder: added to the book"},
         {},
         [](const Sides& s, const SyncPlan& plan) {
             ASSERT_EQ(s.records.size(), 6u);
             // The card gives its number as CELL, and with no other telephone on the card it lands
             // in home_phone, where person() puts its third argument.
             EXPECT_EQ(s.records[5].bytes, person("Nowak", "Zofia", "555-0142").bytes);
             EXPECT_EQ(plan.firstAdded, 6);
             // The name stays tied to the uid and file the phone chose; uidOf(6) and fileOf(6) are
             // not used.
             EXPECT_EQ(plan.state.names.at(6).uid, "phone-1");
             EXPECT_EQ(plan.state.names.at(6).file, "phone-1.vcf");
         }},
        {"made on the phone with nothing the book can keep",
         [](Sides& s) { s.put("mail.vcf", phoneCard("m", "EMAIL:office@example.org\r\n")); },
         {"mail.vcf: holds nothing the book can keep (a name, an address, a telephone, a date or "
          "a note): passed over"},
         {},
         [](const Sides& s, const SyncPlan& plan) {
             EXPECT_EQ(s.records.size(), 5u);
             // Remembering the file in the state is what keeps the second plan below free of
             // notes.
             EXPECT_EQ(plan.state.passedOver.count("mail.vcf"), 1u); // told once
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new Sides for each case, synced before the change, so that the second sync sees that
        // change and nothing else.
        Sides sides;
        sides.sync();
        c.change(sides);
        const SyncPlan plan = sides.sync();
        EXPECT_EQ(plan.notes, c.notes);
        std::vector<std::string> written;
        for (const auto& write : plan.cards)
            written.push_back(write.file);
        EXPECT_EQ(written, c.written);
        // An empty std::function tests false; calling it would throw.
        if (c.check) c.check(sides, plan);
        expectNothingMoves(sides);
        // expectNothingMoves does not look at notes, so this checks that nothing is told twice.
        EXPECT_TRUE(sides.plan().notes.empty()) << sides.plan().notes.front();
    }
}

TEST(SyncPlan, KeepsWhatTheBookCannotHoldWhenItWritesACardAnew) {
    Sides sides;
    sides.sync();
    sides.edit(fileOf(3), "END:VCARD",
               "EMAIL:ann@example.org\r\nTEL;TYPE=cell:555-0177\r\nEND:VCARD");
    // Takes the added lines into the state without touching the book. Without this sync, the note
    // below would meet a card changed as well, and the case would be a conflict.
    sides.sync();
    // A change in the book forces the card to be written, which is when lines the book has no
    // place for could get lost.
    sides.records[2].setField(Field::note, "moved");
    const SyncPlan plan = sides.sync();
    ASSERT_EQ(plan.cards.size(), 1u);
    // The e-mail and the cell number keep their place and spelling, and the new note goes in just
    // before END:VCARD.
    EXPECT_TRUE(plan.cards[0].text.ends_with(
        "EMAIL:ann@example.org\r\nTEL;TYPE=cell:555-0177\r\nNOTE:moved\r\nEND:VCARD\r\n"))
        << plan.cards[0].text;
    expectNothingMoves(sides);
}

// A card made on an iPhone: 3.0 syntax, a middle name, a number too long for the book, a work
// address, lines the book has no field for.
const std::string kPhoneCard =
    phoneCard("phone-1",
              "PRODID:-//Apple Inc.//iPhone OS 17.2//EN\r\nN:Br\u00fcning;Michael;Johannes;Dr.;\r\n"
              "FN:Dr. Michael Johannes Br\u00fcning\r\nORG:Ulmer Werkzeug GmbH;Vertrieb\r\n"
              "item1.TEL;type=CELL;type=pref:+49 731 1754 6691\r\n"
              "item1.X-ABLabel:_$!<Mobile>!$_\r\nTEL;type=HOME;type=VOICE:(613) 555-0142\r\n"
              "ADR;type=WORK:;;Frauenstra\u00dfe 128;Ulm;;89073;Deutschland\r\n"
              "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQAASABIAAD/4QBMRXhpZgAATU0AKg\r\n"
              " AAAAGgAAAAAAA6ABAAMAAAABAAEAAKACAAQAAAABAAAAZKADAAQAAAABAAAAZAAAAAD\r\n");

// Builds the expected card by replacing pieces of the card's own text, then compares the whole.
// That way the photo, the labels, the work address, the middle name and the number too long for
// the book are checked byte for byte, not merely for being present.
TEST(SyncPlan, WritesIntoThePhonesCardOnlyWhatChangedInTheBook) {
    struct Case {
        const char* what;
        std::function<void(Sides&)> change;
        std::vector<std::pair<std::string, std::string>> written; // in the card, from and to
        std::vector<std::string> notes;
    };
    const std::string who = "Br\u00fcning, Michael";
    const std::pair<std::string, std::string> newNote = {"END:VCARD",
                                                         "NOTE:Moved to Neu-Ulm\r\nEND:VCARD"};
    const Case cases[] = {
        {"the note",
         [](Sides& s) { s.records[5].setField(Field::note, "Moved to Neu-Ulm"); },
         {newNote},
         {who + ": note written to its card phone-1.vcf"}},
        {"the family name",
         [](Sides& s) { s.records[5].setField(Field::family_name, "Braun"); },
         {{"N:Br\u00fcning;Michael;Johannes;Dr.;\r\nFN:Dr. Michael Johannes Br\u00fcning",
           "N:Braun;Michael;Johannes;Dr.;\r\nFN:Dr. Michael Johannes Braun"}},
         {"Braun, Michael: family_name written to its card phone-1.vcf"}},
        // Known only as unchanged since the last sync (a state of the first version): the card
        // as it reads is what the book agreed with.
        {"the title, after a sync that kept no records",
         [](Sides& s) {
             s.records[5].setField(Field::title, "Prof.");
             // Without the agreed record, the planner cannot compare field by field with what was
             // last agreed and has to go by the card.
             s.state.names.at(6).agreed.reset();
         },
         {{"N:Br\u00fcning;Michael;Johannes;Dr.;\r\nFN:Dr. Michael Johannes Br\u00fcning",
           "N:Br\u00fcning;Michael;Johannes;Prof.;\r\nFN:Prof. Michael Johannes Br\u00fcning"}},
         {who + ": title written to its card phone-1.vcf"}},
        // Changed on both sides: the book's fields win one by one, and the rest stays the card's.
        {"the note in the book, the number on the phone",
         [](Sides& s) {
             s.records[5].setField(Field::note, "Moved to Neu-Ulm");
             // The phone's 0199 is in the card before the sync, so the expected text turns it back
             // into 0142, the number the book still has.
             s.edit("phone-1.vcf", "555-0142", "555-0199");
         },
         {{"TEL;type=HOME;type=VOICE:(613) 555-0199\r\n",
           "TEL;type=HOME;type=VOICE:(613) 555-0142\r\n"},
          newNote},
         {who + ": changed in the book and in the folder: the book's version stays, and the "
                "folder's is kept in phone-1.vcf.conflict",
          who + ": home_phone and note written to its card phone-1.vcf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sides sides;
        sides.sync();
        sides.put("phone-1.vcf", kPhoneCard);
        // The imported card must have become record 6, since the cases reach it at index 5 and in
        // the state under 6.
        ASSERT_EQ(sides.sync().counts.added, 1);
        c.change(sides);
        // Copied after the change and before the sync, so a number edited on the phone is in the
        // text the replacements start from.
        std::string expected = *sides.find("phone-1.vcf");
        for (const auto& [from, to] : c.written) {
            // Replacements run in order on the text so far; a piece that is not found fails here
            // rather than giving a wrong expectation.
            ASSERT_NE(expected.find(from), std::string::npos) << from;
            expected.replace(expected.find(from), from.size(), to);
        }
        const SyncPlan plan = sides.sync();
        EXPECT_EQ(plan.notes, c.notes);
        EXPECT_EQ(*sides.find("phone-1.vcf"), expected);
        expectNothingMoves(sides);
    }
}

// A name the book holds as an older version wrote it (?????? for Иванов): the card keeps its own
// name while the book does not change it, whatever the book now makes of the card.
TEST(SyncPlan, WritesOnlyTheFieldsTheBookChangedSinceItAgreedWithTheCard) {
    Sides sides;
    sides.sync();
    sides.put("phone-2.vcf",
              phoneCard("phone-2",
                        "N:\u0418\u0432\u0430\u043d\u043e\u0432;\u0418\u0432\u0430"
                        "\u043d;\u0418\u0432\u0430\u043d\u043e\u0432\u0438\u0447;;\r\n"));
    sides.sync();
    // The book gets the name in Latin letters while the card keeps its Cyrillic. The rest of the
    // test relies on this difference between the two.
    ASSERT_EQ(trimmed(sides.records[5], Field::family_name), "Ivanov");
    store::AddressRecord older = sides.records[5];
    older.setField(Field::family_name, "??????");
    older.setField(Field::first_name, "????");
    sides.records[5] = older;
    vdir::CardState& known = sides.state.names.at(6);
    // Hash and agreed record must both describe the record with the question marks. If they still
    // described "Ivanov", the names would count as changed in the book and would be written over
    // the card's.
    known.record = vdir::contentHash({older.bytes.data(), older.bytes.size()});
    known.agreed = older.bytes;
    // Set after the state was adjusted, so the note is the one field that differs from what was
    // agreed.
    sides.records[5].setField(Field::note, "Moved");
    const std::string before = *sides.find("phone-2.vcf");
    const SyncPlan plan = sides.sync();
    EXPECT_EQ(plan.notes, (std::vector<std::string>{"??????, ????: note written to its card "
                                                    "phone-2.vcf"}));
    // "END:VCARD\r\n" is 11 characters; cutting them off and adding the note in front of a new
    // ending gives the card with nothing else altered.
    EXPECT_EQ(*sides.find("phone-2.vcf"),
              before.substr(0, before.size() - 11) + "NOTE:Moved\r\nEND:VCARD\r\n");
}

// Every card of the phones' files of the import's tests, each a file of the folder: the sync makes
// of it the name the import makes, field by field.
TEST(SyncPlan, TakesThePhonesCardsAsTheImportDoes) {
    for (const auto& entry : std::filesystem::directory_iterator(KARDELLO_CARDS_DIR)) {
        if (entry.path().extension() != ".vcf") continue;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string file = testing_support::readFile(entry.path());
        // Imports into a book of two blank records, so no existing name can match a card and the
        // additions are what the import makes of the file alone.
        const interchange::ImportPlan imported = interchange::planImport(
            std::vector<store::AddressRecord>(2), interchange::readVcardFile(file));
        Sides sides;
        sides.sync();
        // Numbering from 10 keeps two digits, so for up to 90 cards the file names sort in the
        // order of the cards; the comparison below pairs additions by index.
        int k = 0;
        // Puts each card of the file into a file of its own from its raw lines, with BEGIN and END
        // written around them, so that the sync reads the same text the import did.
        for (const interchange::CardLines& card : interchange::readCardFile(file).cards) {
            std::string text = "BEGIN:VCARD\r\n";
            for (const interchange::ContentLine& line : card.lines)
                text += line.raw;
            sides.put("card-" + std::to_string(10 + k++) + ".vcf", text + "END:VCARD\r\n");
        }
        const SyncPlan plan = sides.sync();
        // Must stop the test on a mismatch, since the loop indexes both lists by the size of one.
        ASSERT_EQ(plan.additions.size(), imported.additions.size());
        // Two empty lists would agree without comparing anything.
        EXPECT_FALSE(plan.additions.empty());
        for (std::size_t i = 0; i < plan.additions.size(); ++i)
            for (int f = 0; f < store::kFieldCount; ++f)
                EXPECT_EQ(plan.additions[i].field(f), imported.additions[i].field(f))
                    << "card " << i << ", " << interchange::kFieldNames[f];
        expectNothingMoves(sides);
    }
}

TEST(SyncPlan, WritesADeletedCardAgainOnlyWhenItsNameChanges) {
    Sides sides;
    sides.sync();
    sides.remove(fileOf(4));
    // Records the deletion in the state; without this sync, the deletion and the change to the
    // note would arrive together.
    sides.sync();
    EXPECT_TRUE(sides.plan().notes.empty()); // told once
    sides.records[3].setField(Field::note, "back");
    const SyncPlan plan = sides.sync();
    EXPECT_EQ(plan.notes, (std::vector<std::string>{"Baker, Tom: changed in the book since its "
                                                    "card was deleted from the folder: the card "
                                                    "is written again"}));
    ASSERT_EQ(plan.cards.size(), 1u);
    // The card returns under its former file name, and its mark as deleted is cleared.
    EXPECT_EQ(plan.cards[0].file, fileOf(4));
    EXPECT_FALSE(plan.state.names.at(4).deleted);
    expectNothingMoves(sides);
}

TEST(SyncPlan, FitsACardAsAnImportDoes) {
    Sides sides;
    sides.sync();
    sides.put("phone-2.vcf",
              phoneCard("phone-2", "N:\u0141ukasiewicz;Zofia;;;\r\nNOTE:" + std::string(50, 'n') +
                                       "\r\nTEL;TYPE=home:555-0150\r\nTEL;TYPE=home:555-0151\r\n"));
    // Notes name the person as the card spells it, not as the book ends up writing it.
    const std::string who = "\u0141ukasiewicz, Zofia (phone-2.vcf)";
    const SyncPlan plan = sides.sync();
    EXPECT_EQ(plan.notes, (std::vector<std::string>{
                              who + ": new in the folder: added to the book",
                              who + ": telephone 555-0151 left out",
                              who + ": note cut to 46 characters",
                              who + ": family_name written as \"Lukasiewicz\"",
                          }));
    // Counts the note, cut from 50 characters to 46; the telephone left out is not counted here.
    // The one replaced character is the first letter of the family name.
    EXPECT_EQ(plan.counts.cutValues, 1);
    EXPECT_EQ(plan.counts.replacedCharacters, 1);
    EXPECT_EQ(trimmed(sides.records[5], Field::family_name), "Lukasiewicz");
    // The card keeps what the book could not: it is not written back.
    EXPECT_TRUE(plan.cards.empty());
    expectNothingMoves(sides);
}

// Control characters in both the card's text and its file name must come out as '?', one for one,
// while the printable rest of the sequence stays: "\x1b[31m\x07" gives "?[31m?". Notes can then be
// printed without driving the terminal.
TEST(SyncPlan, TellsAControlCharacterOfTheFolderAsAQuestionMark) {
    Sides sides;
    sides.put("evil\x1b[2J.vcf", phoneCard("e", "N:Evil\x1b[31m\x07;Ann;;;\r\n"));
    EXPECT_EQ(sides.sync().notes.front(),
              "Evil?[31m?, Ann (evil?[2J.vcf): new in the folder: added to the book");
}

// The limit of 500 counts the two reserved records. From 498, two new cards fit exactly and become
// 499 and 500; with three, none is added rather than an arbitrary two.
TEST(SyncPlan, AddsNoNewCardWhenTheBookLacksRoomForAll) {
    for (int newCards : {2, 3}) {
        SCOPED_TRACE(newCards);
        Sides sides;
        sides.records.resize(498, person("Same")); // room for 2 more
        sides.sync();
        for (int i = 0; i < newCards; ++i)
            sides.put(
                "new-" + std::to_string(i) + ".vcf",
                phoneCard("new-" + std::to_string(i), "N:New" + std::to_string(i) + ";;;;\r\n"));
        const SyncPlan plan = sides.sync();
        if (newCards == 2) {
            EXPECT_EQ(sides.records.size(), 500u);
            // The state's names are ordered by record number, so the last entry is the highest
            // one.
            EXPECT_EQ(plan.state.names.rbegin()->first, 500);
        } else {
            EXPECT_TRUE(plan.additions.empty());
            EXPECT_EQ(plan.counts.waiting, 3);
            EXPECT_EQ(plan.notes, (std::vector<std::string>{"3 new cards in the folder, and the "
                                                            "book has room for 2 (500 names in "
                                                            "all): none is added"}));
        }
    }
}

TEST(SyncPlan, LeavesAnUnreadableCardAndASecondCardOfOneUidAsTheyAre) {
    Sides sides;
    sides.sync();
    sides.put("broken.vcf", "BEGIN:VCARD\r\nN:Kim;Bo\r\n");
    // Copies of Ann's card on either side of hers: hers, which the last sync knew, stays the card.
    sides.put("a-twin.vcf", sides.card(3));
    sides.put("twin.vcf", sides.card(3));
    // Gives the sync a reason to write Ann's card, which shows which of the three files with her
    // uid it takes for hers.
    sides.records[2].setField(Field::note, "changed in the book");
    sides.remove(fileOf(4));
    // The file is there but is no card. It must count as unreadable, not as deleted, or Tom's name
    // would be marked as deleted in the state.
    sides.put(fileOf(4), "no card at all\r\n");
    const SyncPlan plan = sides.sync();
    EXPECT_EQ(plan.notes,
              (std::vector<std::string>{
                  "broken.vcf: cannot be read (line 1: this card has no END:VCARD): left as it is",
                  fileOf(4) + ": cannot be read (line 1: this is no vCard (BEGIN:VCARD)): left "
                              "as it is",
                  "a-twin.vcf: has the UID of " + fileOf(3) + ": left as it is",
                  "twin.vcf: has the UID of " + fileOf(3) + ": left as it is",
                  "Lee, Ann: note written to its card " + fileOf(3),
              }));
    // The name's card is written; the unreadable one waits, and its name with it.
    ASSERT_EQ(plan.cards.size(), 1u);
    EXPECT_EQ(plan.cards[0].file, fileOf(3));
    EXPECT_FALSE(plan.state.names.at(4).deleted);
    // Two files that cannot be parsed and two that repeat a uid.
    EXPECT_EQ(plan.counts.unreadable, 4);
}

// With no names in the state, cards can be tied to names only by their uid or by what they hold. A
// match takes over the card's file and uid instead of getting a second card.
TEST(SyncPlan, OnAFirstSyncTakesTheCardsTheFolderHoldsOfTheNames) {
    Sides sides;
    // The card of a run stopped before it could save; the cards Tom and Zoe were imported from.
    sides.put(fileOf(3), vdir::recordCard(sides.records[2], uidOf(3)));
    // Same name but for case, and same home telephone: this is Tom's card, though its text differs
    // from the book.
    sides.put("tom.vcf", phoneCard("tom", "N:BAKER;tom;;;\r\nTEL;TYPE=home:555-0101\r\n"));
    sides.put("zoe.vcf", phoneCard("zoe", "N:Young;Zoe;;;\r\nTEL:555-0102\r\nNOTE:new\r\n"));
    sides.put("other.vcf", phoneCard("other", "N:Young;Zoe;;;\r\nTEL:555-0999\r\n"));
    const SyncPlan plan = sides.sync();
    EXPECT_EQ(plan.counts.found, 1); // Lee's card; Tom's differs in case, and the book's wins
    EXPECT_EQ(plan.counts.conflicts, 2);
    EXPECT_EQ(plan.counts.added, 1); // another Zoe Young: another home telephone
    // Names matched by content keep the card's uid, not the one uidOf would give.
    EXPECT_EQ(plan.state.names.at(4).uid, "tom");
    EXPECT_EQ(plan.state.names.at(5).uid, "zoe");
    EXPECT_EQ(plan.state.names.at(6).uid, "other");
    std::vector<std::string> written;
    for (const auto& write : plan.cards)
        written.push_back(write.file);
    // Lee's file is absent because it already reads as the book would write it. The folder's
    // versions are put aside before either card is written over.
    EXPECT_EQ(written, (std::vector<std::string>{"tom.vcf.conflict", "zoe.vcf.conflict", "tom.vcf",
                                                 "zoe.vcf"}));
    expectNothingMoves(sides);
}

// Mixes a change on the phone, one in the book, one on both sides and a new card, then checks that
// a repeated run reaches the same end as an uninterrupted one.
TEST(SyncPlan, ARunStoppedAfterWritingItsCardsIsCompletedByTheNext) {
    Sides sides;
    sides.sync();
    sides.edit(fileOf(3), "555-0100", "555-0199");         // changed on the phone
    sides.records[3].setField(Field::note, "in the book"); // changed in the book
    sides.records[4].setField(Field::note, "both");        // and on both sides
    sides.edit(fileOf(5), "END:VCARD", "NOTE:phone\r\nEND:VCARD");
    sides.put("phone-1.vcf", phoneCard("phone-1", "N:Nowak;Zofia;;;\r\n"));
    const SyncPlan whole = sides.plan();
    // Stopped before the commit: the folder's files are written, the book and the state are not.
    sides.writeCards(whole);
    // Planned from the old book and state but the new folder: the cards already carry the book's
    // changes, so none is written again, while the changes to the book are still due.
    const SyncPlan next = sides.plan();
    EXPECT_TRUE(next.cards.empty());
    ASSERT_EQ(next.changes.size(), whole.changes.size());
    EXPECT_EQ(next.changes[0].record.bytes, whole.changes[0].record.bytes);
    EXPECT_EQ(next.additions.size(), whole.additions.size());
    EXPECT_EQ(next.state, whole.state);
    // Zoe's card now holds the book's note, so the two sides agree and no second copy is made.
    EXPECT_EQ(next.counts.conflicts, 0);
}

} // namespace

// A plan must not mix two readings of one card. The folder here changes a card between two reads,
// and planSync has to give up with a RunFailure that names the file.
TEST(SyncPlan, RefusesACardThatChangesWhileTheSyncIsWorkedOut) {
    Sides sides;
    sides.sync();
    // A changed card is read once to be matched and again to be taken: a phone writes it between.
    sides.edit(fileOf(3), "555-0100", "555-0199");
    bool written = false;
    // Built by hand because the callback of Sides::plan returns the same text on each read.
    vdir::Folder folder{{}, {}, [&](const std::string& file) {
                            std::string text = sides.texts.at(file);
                            // exchange returns false the first time and true afterwards, so the
                            // edit happens once; reads of other files stop at the name comparison
                            // and leave the flag alone.
                            if (file == fileOf(3) && !std::exchange(written, true))
                                sides.edit(file, "555-0199", "555-0198");
                            // The copy was taken before the edit: the first read gives 555-0199,
                            // the second 555-0198.
                            return text;
                        }};
    for (const auto& [file, text] : sides.texts)
        folder.cards.push_back({file, false});
    try {
        vdir::planSync(sides.records, folder, sides.state);
        // Reached only if planSync returns, which would mean the change went unnoticed.
        FAIL() << "planned from a card that changed";
    } catch (const platform::RunFailure& failure) {
        EXPECT_EQ(failure.what(), fileOf(3) + " changed while its sync was worked out: nothing "
                                              "was written; sync again");
    }
}
