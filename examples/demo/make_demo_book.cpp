// Writes the demo book into an empty directory: a new book, 60 invented names appended as
// records 3 on and filed into the order as the program files new names, and the user data file
// counting them. Every person, street number and telephone number here is made up.
//
//   rm examples/demo/*.kdl && build/tests/kardello_make_demo examples/demo
#include "platform/run_failure.hpp"
#include "store/book_change.hpp"
#include "store/new_book.hpp"

#include <array>
#include <iostream>
#include <string_view>

namespace {

// A constant rather than the current day, so nothing main passes on depends on when it is run. The
// same value goes to writeNewBook and to commit.
constexpr std::string_view kDate = "12-22-2026";
constexpr std::string_view kMemo = "Welcome to the demo book";

// title, first_name, family_name, spouse, po_box, street_no, street, town, province, country,
// postal_code, home_area, home_phone, work_area, work_phone, birthday, anniversary, note
using Entry = std::array<std::string_view, store::kFieldCount>;

// One row per name, as a table reads best.
// clang-format off
constexpr Entry kNames[] = {
    // Initials other than letters file into one bucket whose start every letter name moves on:
    // entered first, they stand first and leave the letter starts right.
    {"", "", "1st Choice Taxi", "", "", "", "", "Perth", "ON", "", "", "613", "555-0100", "", "", "", "", "Airport runs, book a day ahead"},
    {"", "", "3 Oaks Vet Clinic", "", "", "455", "Highway 7", "Perth", "ON", "", "K7H 3C6", "613", "555-0111", "613", "555-0112", "", "", "Rufus: shots due in spring"},
    {"Mrs.", "Helen", "Whitcombe", "Arthur", "", "41", "Gore Street East", "Perth", "ON", "", "K7H 1H9", "613", "555-0142", "", "", "March 3", "June 21", "Bridge on Thursdays"},
    {"Mr.", "Dwayne", "Okafor", "Blessing", "", "12", "Mill Street", "Almonte", "ON", "", "K0A 1A0", "613", "555-0117", "613", "555-0190", "July 14", "August 2", "Plays bass in the church band"},
    {"Dr.", "Priya", "Raman", "", "", "308", "Earl Street", "Kingston", "ON", "", "K7L 2J4", "613", "555-0163", "613", "555-0101", "November 9", "", "Family doctor, office closed Fridays"},
    {"", "Marcel", "Thibodeau", "Lucie", "", "1170", "rue Galt Ouest", "Sherbrooke", "QC", "", "J1H 1Z3", "819", "555-0128", "", "", "January 27", "May 5", ""},
    {"Ms.", "Fiona", "MacDonald", "", "", "7", "Tannery Lane", "Carleton Place", "ON", "", "K7C 2R6", "613", "555-0155", "613", "555-0176", "April 18", "", "Knits the best mittens"},
    {"Mr.", "Ian", "MacDonald", "Sheila", "", "22", "Bridge Street", "Carleton Place", "ON", "", "K7C 2V4", "613", "555-0149", "", "", "October 2", "July 30", "Fiona's brother"},
    {"Mrs.", "Agnes", "Pelletier", "Roland", "RR 2", "", "", "Lanark", "ON", "", "K0G 1K0", "613", "555-0133", "", "", "February 11", "October 8", "Farm gate past the second bridge"},
    {"Mr.", "Tomasz", "Kowalczyk", "Ewa", "", "96", "Dufferin Avenue", "Guelph", "ON", "", "N1H 4B3", "519", "555-0186", "519", "555-0104", "December 6", "April 26", "Makes pierogi every Christmas"},
    {"Ms.", "Rosa", "de Souza", "", "", "18", "Ontario Street", "Stratford", "ON", "", "N5A 3H1", "519", "555-0170", "", "", "May 22", "", "Theatre tickets in August"},
    {"Mr.", "Kenji", "Nakamura", "Yuki", "", "2210", "Oak Bay Avenue", "Victoria", "BC", "", "V8R 1G2", "250", "555-0138", "250", "555-0199", "August 19", "March 14", ""},
    {"Mrs.", "Doreen", "Abernethy", "Walter", "", "5", "Pine Crescent", "Renfrew", "ON", "", "K7V 3B8", "613", "555-0124", "", "", "June 1", "September 9", "Sends fruitcake; say thank you"},
    {"", "Lucas", "Brennan", "", "", "88", "King Street West", "Brockville", "ON", "", "K6V 3P9", "613", "555-0158", "613", "555-0181", "", "", "Old school friend"},
    {"Mr.", "Amir", "Haddad", "Leila", "", "14", "Water Street", "Pembroke", "ON", "", "K8A 4L2", "613", "555-0193", "613", "555-0107", "September 4", "November 17", "Runs the hardware store"},
    {"Ms.", "Grace", "Ellison", "", "", "601", "George Street North", "Peterborough", "ON", "", "K9H 3S1", "705", "555-0144", "705", "555-0166", "March 29", "", ""},
    {"Mr.", "Bertrand", "Quesnel", "Monique", "", "37", "rue Principale", "Gatineau", "QC", "", "J8T 5N3", "819", "555-0102", "", "", "July 7", "February 14", "Cottage on Lac Blue Sea"},
    {"Mrs.", "Winifred", "Yates", "", "", "3", "Front Street", "Belleville", "ON", "", "K8N 2Y6", "613", "555-0177", "", "", "December 24", "", "Aunt Winnie, 90 this year"},
    {"", "Sven", "Lindqvist", "Karin", "", "1420", "Lake Road", "Thunder Bay", "ON", "", "P7B 5E1", "807", "555-0129", "807", "555-0150", "January 3", "June 30", ""},
    {"Dr.", "Olufemi", "Adeyemi", "Tola", "", "225", "Elgin Street", "Sudbury", "ON", "", "P3E 3N7", "705", "555-0161", "705", "555-0110", "October 21", "December 12", "Dentist"},
    {"Mr.", "Patrick", "O'Rourke", "Maureen", "", "9", "Lincoln Street", "Lunenburg", "NS", "", "B0J 2C0", "902", "555-0135", "", "", "March 17", "August 25", "Lobster supper every July"},
    {"Ms.", "Chantal", "Gagnon", "", "", "4455", "rue Saint-Denis", "Montreal", "QC", "", "H2J 2L1", "514", "555-0118", "514", "555-0187", "April 5", "", "Send postcards in French"},
    {"", "Harold", "Fenwick", "Joan", "", "17", "Main Street", "Smiths Falls", "ON", "", "K7A 1A1", "613", "555-0146", "", "", "", "May 18", "Lends us the canoe"},
    {"Mrs.", "Ruth", "van Alstyne", "Pieter", "", "60", "Mary Street", "Kemptville", "ON", "", "K0G 1J0", "613", "555-0172", "", "", "November 30", "April 2", ""},
    {"Mr.", "Desmond", "Clarke", "Patricia", "", "1212", "Barrington Street", "Halifax", "NS", "", "B3J 1Y9", "902", "555-0126", "902", "555-0191", "June 12", "October 20", "Coffee when in Halifax"},
    {"Ms.", "Ingrid", "Sorensen", "", "", "45", "Baker Street", "Nelson", "BC", "", "V1L 4H1", "250", "555-0183", "", "", "February 2", "", "Potter; ask about the studio"},
    {"", "Jasper", "Tremblay", "Noemie", "", "8", "Ridge Road", "Canmore", "AB", "", "T1W 1N2", "403", "555-0114", "403", "555-0198", "August 8", "January 15", "Ski trip host"},
    {"Mr.", "Gordon", "Ferguson", "Elspeth", "", "130", "Queen Street", "Charlottetown", "PE", "", "C1A 4B4", "902", "555-0159", "", "", "May 9", "July 4", ""},
    {"Mrs.", "Nadia", "Petrenko", "Oleg", "", "711", "Broadway Avenue", "Saskatoon", "SK", "", "S7N 1B3", "306", "555-0121", "306", "555-0174", "September 1", "June 6", "Ukrainian Easter eggs"},
    {"", "Connor", "Walsh", "", "", "", "", "", "", "", "", "416", "555-0139", "", "", "", "", "Met at the conference, cell only"},
    {"Mr.", "Alistair", "Dunbar", "Moira", "", "33", "St. Andrew Street", "Fergus", "ON", "", "N1M 1N9", "519", "555-0167", "", "", "January 25", "March 28", "Highland games in August"},
    {"Ms.", "Beatrice", "Ingram", "", "", "19", "Elm Avenue", "Cobourg", "ON", "", "K9A 2T5", "905", "555-0103", "905", "555-0152", "April 23", "", "Book club"},
    {"Mr.", "Raymond", "LeBlanc", "Therese", "", "240", "Main Street", "Moncton", "NB", "", "E1C 1B8", "506", "555-0185", "", "", "December 1", "May 27", ""},
    {"", "Eun-ji", "Park", "", "", "1800", "Robson Street", "Vancouver", "BC", "", "V6G 1E2", "604", "555-0131", "604", "555-0164", "July 26", "", "Visiting in the fall"},
    {"Mrs.", "Marjorie", "Hollis", "Frank", "", "11", "Church Street", "Picton", "ON", "", "K0K 2T0", "613", "555-0108", "", "", "October 14", "September 3", "Church fair committee"},
    {"Mr.", "Emmanuel", "Zamora", "Lucia", "", "505", "Portage Avenue", "Winnipeg", "MB", "", "R3B 2E9", "204", "555-0147", "204", "555-0122", "March 8", "November 5", ""},
    {"Ms.", "Siobhan", "Kearney", "", "", "72", "Brock Street", "Kingston", "ON", "", "K7L 1R9", "613", "555-0197", "613", "555-0115", "August 30", "", "Godmother to Emma"},
    {"Mr.", "Wilfred", "Nash", "Dorothy", "", "4", "Cedar Lane", "Huntsville", "ON", "", "P1H 1B5", "705", "555-0153", "", "", "February 20", "August 12", "Cottage dock needs fixing"},
    {"Mrs.", "Lorraine", "Ouellette", "Gilles", "", "66", "Third Avenue", "Timmins", "ON", "", "P4N 1C4", "705", "555-0119", "", "", "June 28", "February 3", ""},
    {"", "Rafael", "Espinoza", "", "", "930", "Granville Street", "Vancouver", "BC", "", "V6Z 1L2", "604", "555-0184", "604", "555-0141", "November 2", "", "Chef, owes us a dinner"},
    {"Mr.", "Cedric", "Upton", "Vera", "", "18", "Princess Street", "Kingston", "ON", "", "K7L 1A2", "613", "555-0125", "", "", "January 9", "October 31", ""},
    {"Ms.", "Mei", "Zhou", "", "", "3300", "Yonge Street", "Toronto", "ON", "", "M4N 2L6", "416", "555-0168", "416", "555-0120", "May 30", "", "Piano lessons for the kids"},
    {"Mr.", "Victor", "Jankowski", "Irena", "", "27", "Durham Street", "Sudbury", "ON", "", "P3E 3M9", "705", "555-0136", "", "", "April 10", "June 15", ""},
    {"Mrs.", "Edith", "Garneau", "", "", "150", "Colborne Street", "Brantford", "ON", "", "N3T 2G6", "519", "555-0179", "", "", "December 19", "", "Widow of Leon; call on Sundays"},
    {"", "Owen", "Rhys", "Bethan", "", "2", "Harbour Road", "Lunenburg", "NS", "", "B0J 2C0", "902", "555-0105", "", "", "March 1", "April 14", "Welsh choir"},
    {"Mr.", "Hugo", "Bergeron", "Sylvie", "", "815", "boulevard Laurier", "Quebec", "QC", "", "G1V 2L7", "418", "555-0160", "418", "555-0130", "September 7", "July 19", ""},
    {"Ms.", "Tanya", "Iverson", "", "", "401", "Main Street", "Burlington", "VT", "USA", "05401", "802", "555-0113", "", "", "October 5", "", "Cross-border shopping buddy"},
    {"Mr.", "Angus", "Campbell", "Isla", "", "56", "Wellington Street", "Stratford", "ON", "", "N5A 2L2", "519", "555-0188", "", "", "July 1", "December 28", "Born on Canada Day"},
    {"", "Leon", "Achterberg", "", "RR 1", "", "", "Maberly", "ON", "", "K0H 2B0", "613", "555-0143", "", "", "", "", "Maple syrup in March"},
    {"Mrs.", "Shirley", "Morrow", "Ken", "", "9", "Oak Street", "Almonte", "ON", "", "K0A 1A0", "613", "555-0171", "", "", "August 15", "May 1", ""},
    {"Mr.", "Jean-Paul", "Roy", "Helene", "", "303", "rue King Ouest", "Sherbrooke", "QC", "", "J1H 1R2", "819", "555-0109", "819", "555-0194", "February 28", "November 24", ""},
    {"Ms.", "Kathleen", "Doyle", "", "", "1", "Water Street", "St. John's", "NL", "", "A1C 1A1", "709", "555-0156", "", "", "June 9", "", "Christmas card list"},
    {"", "Ravi", "Sharma", "Anjali", "", "4410", "17th Avenue SW", "Calgary", "AB", "", "T3E 0C2", "403", "555-0132", "403", "555-0169", "November 14", "February 19", ""},
    {"Mr.", "Mortimer", "Vickers", "", "", "12", "Hill Street", "Ogdensburg", "NY", "USA", "13669", "315", "555-0178", "", "", "May 15", "", "Stamp collector"},
    {"Mrs.", "Gwen", "Thomas", "Dafydd", "", "77", "Church Street", "Perth", "ON", "", "K7H 1L5", "613", "555-0127", "613", "555-0145", "January 19", "August 9", ""},
    {"", "Niamh", "le Gallais", "", "", "", "", "St Helier", "Jersey", "United Kingdom", "JE2 4WE", "", "", "", "", "April 30", "", "Pen pal since school"},
    {"Mr.", "Boris", "Fedorov", "Galina", "", "38", "Elm Street", "Elliot Lake", "ON", "", "P5A 1J4", "705", "555-0140", "", "", "March 21", "June 24", ""},
    {"Ms.", "Yvonne", "Keller", "", "", "620", "Water Street", "Peterborough", "ON", "", "K9H 3M6", "705", "555-0192", "705", "555-0134", "October 27", "", "Vet for the cats"},
    {"Mr.", "Frederick", "Underhill", "Mabel", "", "21", "Queen Street", "Pembroke", "ON", "", "K8A 1R5", "613", "555-0180", "", "", "December 10", "March 7", "Retired postmaster"},
    {"Mrs.", "Carmen", "Ortega", "Luis", "", "48", "Bay Street", "Kingston", "ON", "", "K7K 2B5", "613", "555-0106", "", "", "September 8", "January 6", ""},
};
// clang-format on
static_assert(std::size(kNames) == 60);

} // namespace

// Turns the whole table into records in memory, each text checked against the width of its field,
// before one BookChange takes them all. A row that does not fit therefore stops the run before any
// name is appended, though writeNewBook has run by then. The exit code is 0 when the commit has
// returned, 1 after a RunFailure and 2 for a wrong command line.
int main(int argc, char** argv) {
    // argc counts the program's own name, so 2 means exactly one argument. With two directories it
    // is 3, and the run ends here before any file is touched.
    if (argc != 2) {
        std::cerr << "usage: kardello_make_demo DIRECTORY   (an empty directory)\n";
        return 2;
    }
    // The try reaches from the new book to the commit, so a RunFailure from the width check below
    // and one from the store end in the same message and exit code. The book and the change are
    // declared inside it, so both are destroyed before the handler prints.
    try {
        // Taken as typed: a relative path such as examples/demo is looked up from the current
        // directory, so the command in the heading has to be run from the directory that holds
        // examples.
        const std::filesystem::path dir = argv[1];
        // Has to come before the book is loaded, since in an empty directory there is nothing to
        // load until this has written it. It also supplies the two reserved records that the names
        // are appended after.
        store::writeNewBook(dir, kDate);
        store::Book book(dir);
        book.load();
        // Collected first so that append gets them in one call, in the order of the table. That
        // order decides the record numbers: with two reserved records ahead, the taxi in the first
        // row becomes record 3 and the last of the 60 rows becomes record 62. Moving a row in the
        // table therefore renumbers the names after it.
        std::vector<store::AddressRecord> names;
        for (const Entry& entry : kNames) {
            // emplace_back returns a reference to the empty record it has just added, which the
            // inner loop fills in place. The reference is good only for this pass: the next
            // emplace_back may move the vector's storage, so it must not be kept beyond the loop
            // body.
            store::AddressRecord& record = names.emplace_back();
            // Cells are matched to fields by number alone: in the row for Helen Whitcombe,
            // entry[1] is "Helen" and entry[2] is "Whitcombe". The order of the columns must
            // therefore be the order of the store's field numbers. Two cells swapped in a row
            // still compile, and pass the check below if both fit their new fields. A row with too
            // many cells does not compile, while one with too few leaves its last cells empty.
            for (int i = 0; i < store::kFieldCount; ++i) {
                // A text exactly as long as the field is wide passes: for a width of 10, ten
                // characters are accepted and eleven throw. size() counts bytes, so an accented
                // letter in UTF-8 would take two places of the width. An empty cell has size 0 and
                // is accepted. The message quotes the text itself, by which the row can be found
                // in the table.
                if (static_cast<int>(entry[i].size()) > store::fieldWidth(i))
                    throw platform::RunFailure("too long for its field: " + std::string(entry[i]));
                // Runs for empty cells too, so every field of the record is set from the table and
                // none is left to what a new record holds.
                record.setField(i, entry[i]);
            }
        }
        // Set before the commit, because no later call in main could save it. The std::string is
        // spelled out since a string_view does not convert to one by itself.
        book.setMemo(std::string(kMemo));
        // The change is given its book once, here, and append and commit do not name it again.
        // Declared after the book, it is destroyed before it, so the book is there for as long as
        // the change is.
        store::BookChange change(book);
        // All the names go into a single change with a single commit, not one for each name. The
        // vector has to be complete by now, as records added to it later would not be part of this
        // call.
        change.append(names);
        // Closes the change, so it comes after both the memo and the names.
        change.commit(kDate);
    } catch (const platform::RunFailure& failure) {
        // Goes to the error stream under the program's name, as the usage text does, so standard
        // output stays empty whether the run works or fails.
        std::cerr << "kardello_make_demo: " << failure.what() << "\n";
        // Differs from the 2 of a wrong command line, so a calling script can tell a run that
        // failed from one that never began.
        return 1;
    }
    return 0;
}
