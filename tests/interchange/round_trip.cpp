/*
 * Builds two lists of address records for tests that carry a record out and back. One is a fixed
 * list of texts picked to be ambiguous, the other a seeded random list that covers byte values and
 * lengths nobody thought of. Both are built afresh at each call and share no state.
 */
#include "interchange/round_trip.hpp"

#include "support/book_fixture.hpp"

#include <random>

namespace testing_support {

using store::Field;

std::vector<store::AddressRecord> awkwardRecords() {
    std::vector<store::AddressRecord> records;
    // "June 1", "Jun 1" and "6/1" name one day, so a numeric date alone cannot tell which was
    // typed; " June 1" differs only by its blank.
    for (const char* date : {"June 1", "Jun 1", "june 1st", "6/1", "Jun 1, 1970", "6/1/1970",
                             "Sept 30", "Sep 30", "September 9", "around June", " June 1"})
        records.push_back(makeRecord(
            {{Field::family_name, "Dates"}, {Field::birthday, date}, {Field::anniversary, date}}));
    // Joined as "(area) phone", the pair "", "(61) 555" looks like area 61 with phone 555.
    const std::pair<const char*, const char*> phones[] = {
        {"613", "555-0142"}, {"", "555-0142"}, {"", "(61) 555"}, {")", "x"},
        {"6 3", "555"},      {"613", ""},      {"", "(613)55"},  {"(", "1"},
        {"1)", " 2"},        {"", "+1 613"},   {"1", "  555"}};
    for (const auto& [area, phone] : phones)
        records.push_back(makeRecord({{Field::family_name, "Phones"},
                                      {Field::home_area, area},
                                      {Field::home_phone, phone},
                                      {Field::work_area, area},
                                      {Field::work_phone, phone}}));
    // Joined by a blank, "12 B" and "Main" look the same as "12" and "B Main".
    const std::pair<const char*, const char*> streets[] = {{"41", "Gore Street East"},
                                                           {"", "17th Avenue"},
                                                           {"12", ""},
                                                           {"12 B", "Main"},
                                                           {"A12", "Main"},
                                                           {"", "  lead"},
                                                           {"5", " blank"},
                                                           {"", "Main"}};
    for (const auto& [number, street] : streets)
        records.push_back(makeRecord({{Field::family_name, "Streets"},
                                      {Field::street_no, number},
                                      {Field::street, street}}));
    // The C++ escapes halve here: the note starts with a backslash and the letter n, not a line
    // feed.
    records.push_back(makeRecord({{Field::title, " Dr.;"},
                                  {Field::first_name, "Jean, Paul"},
                                  {Field::family_name, "O'Brien\\Smith"},
                                  {Field::spouse, "a;b,c\\"},
                                  {Field::po_box, ";"},
                                  {Field::note, "\\n is no line end; ^ and \" are signs"}}));
    records.push_back(makeRecord({{Field::note, "a name without family or first name"}}));
    records.push_back(makeRecord({{Field::title, "Dr."}}));
    records.push_back(makeRecord({{Field::title, "Dr."}, {Field::spouse, "Ann Lee"}}));
    return records;
}

std::vector<store::AddressRecord> randomRecords(int count) {
    // The fixed seed repeats the records from run to run; another standard library may draw
    // others, as the distributions are not specified exactly.
    std::mt19937 random(1990);
    std::uniform_int_distribution<int> byte(0x20, 0xFF);
    std::vector<store::AddressRecord> records(count);
    for (auto& record : records)
        for (int i = 0; i < store::kFieldCount; ++i) {
            // Both bounds are inclusive, so empty and completely filled fields occur.
            std::string text(std::uniform_int_distribution<int>(0, store::fieldWidth(i))(random),
                             ' ');
            for (char& c : text)
                c = static_cast<char>(byte(random));
            record.setField(i, text);
        }
    return records;
}

} // namespace testing_support
