#!/usr/bin/env bash
# Printouts from the other-functions menu through lp on a private CUPS queue, with the options the
# manual gives, as a user prints them:
# - the telephone list of 41 names and the total listing of 11 come out on exactly 2 sheets of
#   A4; a sheet takes 85 lines, more than either whole report (58 and 71 lines), so it is
#   Kardello's form feed, not the print queue, that breaks the pages, and the form feed that ends
#   a report gives no third sheet;
# - the listing at its longest, every fourth line of an entry 81 characters long and so broken in
#   two, a second page of 73 lines, comes out on exactly 2 sheets of Letter and of A4;
# - a run of N large labels gives N pages of 3 1/2 by 1 1/2 inches, of small labels N pages of
#   3 1/2 by 1 inch: no label is split between two;
# - F8 in the book feeds one sheet;
# - a queue that does not exist is the error screen, and after Q lp's own reason.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
source "$(dirname "$0")/cups_lib.sh"
cups_start_queue
a4=("${CUPS_SHEETS[@]/#media=*/media=A4}")

# The two entries at the front of every book count as names: 2 + 39 and 2 + 9.
families=(Abbott Ainsley Baird Barlow Becker Bishop Calder Carver Dalton Dempsey Ellis Emery
    Farley Fenwick Garner Grady Hale Harlow Irwin Jarvis Keane Kendall Lacey Lowell Madden
    Marlowe Nolan Norris Oakley Pruitt Quinlan Radley Sawyer Tierney Upton Vance Walsh Yates
    Zeller)
firsts=(Ada Ben Cora Dan Eve Finn Gail Hugh Iris)
phone_book=$(e2e_new_book)
for i in "${!families[@]}"; do
    printf '|%s|%s|||||||||613|555-01%02d|613|555-02%02d\n' \
        "${firsts[i % 9]}" "${families[i]}" "$i" "$i"
done | e2e_add_names "$phone_book"
# Every field filled in: a page of the listing is its header, an empty line and 10 entries of 6
# lines. Its first 9 names make the labels.
listing_book=$(e2e_new_book)
for i in $(seq 0 8); do
    printf 'Ms.|%s|%s|Sam|RR %d|%d|Harbour Road|Kingston|ON|Canada|K7L 2V%d|613|555-01%02d|613|555-02%02d|May %d|June %d|Card at New Year\n' \
        "${firsts[i]}" "${families[i * 4]}" "$i" $((100 + i)) "$i" "$i" "$i" $((i + 1)) $((i + 1))
done | e2e_add_names "$listing_book"
# 2 + 18 names whose telephone, birthday and anniversary fields are full: the anniversary of each
# goes on a line of its own, and an entry takes 7 lines.
longest_book=$(e2e_new_book)
for i in "${!families[@]}"; do
    ((i < 18)) || break
    printf '|%s|%s|||||||||613|555-01%02d|613|555-02%02d|September 1|December 31\n' \
        "${firsts[i % 9]}" "${families[i]}" "$i" "$i"
done | e2e_add_names "$longest_book"

# Opens BOOK with KARDELLO_PRINTER set to the queue with the lp OPTIONS, chooses LETTER in the
# other-functions menu and answers its printer-ready box with a key other than F10, then the
# print selection menu, if there is one, with ANSWER; waits until the menu is back, the printout
# handed to lp, and leaves.
print_from_menu() { # BOOK LETTER ANSWER OPTIONS...
    local book=$1 letter=$2 answer=$3
    shift 3
    e2e_start "$book" KARDELLO_PRINTER="$(cups_kardello_printer "$@")"
    e2e_wait_for "Push a key to open book"
    e2e_keys a
    e2e_wait_for "F2/EDIT"
    e2e_keys F3
    e2e_wait_for " F10 is END OTHER FUNCTIONS "
    e2e_keys "$letter"
    e2e_wait_for " Press  F10  to return to the OTHER MENU "
    e2e_keys Space
    if [[ -n $answer ]]; then
        e2e_wait_for "--->>>  Print SELECTION Menu  <<<---"
        e2e_type "$answer"
        e2e_keys Enter
    fi
    e2e_wait_for " F10 is END OTHER FUNCTIONS "
    e2e_keys F10
    e2e_wait_for "F2/EDIT"
    e2e_close_book_and_leave
    [[ ! -e $book/printout.txt ]] || e2e_fail "the printout went to printout.txt, not to the queue"
}

print_from_menu "$phone_book" N '' "${a4[@]}"
print_from_menu "$listing_book" T '' "${a4[@]}"
print_from_menu "$longest_book" T '' "${a4[@]}"
print_from_menu "$longest_book" T '' "${CUPS_SHEETS[@]}" # Letter
print_from_menu "$listing_book" L '*' "${CUPS_LARGE_LABELS[@]}"
print_from_menu "$listing_book" S '*' "${CUPS_SMALL_LABELS[@]}"

e2e_start "$listing_book" KARDELLO_PRINTER="$(cups_kardello_printer "${a4[@]}")"
e2e_wait_for "Push a key to open book"
e2e_keys a
e2e_wait_for "F2/EDIT"
e2e_keys F8
e2e_close_book_and_leave

# Nothing to wait for: lp fails at once.
missing_queue=$(printf '|CUPS_SERVER=%q lp -d nosuch' "$CUPS_SERVER")
e2e_expect_print_failure "$listing_book" "$missing_queue" "the command ended with status 1"
e2e_expect_said "; it said: lp: Error - The printer or class does not exist."

cups_wait_for_pdfs 7
for pdf in "${CUPS_PDFS[@]:0:4}"; do
    cups_expect_pages "$pdf" 2
done
cups_expect_pages "${CUPS_PDFS[4]}" 9
cups_expect_page_size "${CUPS_PDFS[4]}" "252 x 108"
cups_expect_pages "${CUPS_PDFS[5]}" 9
cups_expect_page_size "${CUPS_PDFS[5]}" "252 x 72"
cups_expect_pages "${CUPS_PDFS[6]}" 1
echo "cups print: ok"
