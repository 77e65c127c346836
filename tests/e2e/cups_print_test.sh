#!/usr/bin/env bash
# The telephone list of a book of 41 names and the total listing of a book of 11 names, printed
# from the other-functions menu through lp on a private CUPS queue, as the manual tells a user to
# print: each comes out on exactly 2 sheets. On A4 with the documented options a sheet takes 74
# lines, more than either whole report (58 and 71 lines), so it is Kardello's form feed, not the
# print queue, that breaks the pages; and the form feed that ends a report gives no third sheet.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
source "$(dirname "$0")/cups_lib.sh"
cups_start_queue
# On Letter (70 lines) the listing's 71 would need two sheets even without a form feed.
CUPS_LP_OPTIONS=("${CUPS_LP_OPTIONS[@]/#media=*/media=A4}")
printer=$(cups_kardello_printer)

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
# Every field filled in: a page of the listing is its header, an empty line and 10 entries of 6 lines.
listing_book=$(e2e_new_book)
for i in $(seq 0 8); do
    printf 'Ms.|%s|%s|Sam|RR %d|%d|Harbour Road|Kingston|ON|Canada|K7L 2V%d|613|555-01%02d|613|555-02%02d|May %d|June %d|Card at New Year\n' \
        "${firsts[i]}" "${families[i * 4]}" "$i" $((100 + i)) "$i" "$i" "$i" $((i + 1)) $((i + 1))
done | e2e_add_names "$listing_book"

# Opens BOOK, chooses LETTER in the other-functions menu and answers its printer-ready box with a
# key other than F10; waits until the menu is back, the report handed to lp.
print_report() {
    local book=$1 letter=$2 count=$3
    e2e_start "$book" KARDELLO_PRINTER="$printer"
    e2e_wait_for "Push a key to open book"
    e2e_keys a
    e2e_wait_for "F2/EDIT"
    e2e_expect_text_at 1 31 " $count names in use. "
    e2e_keys F3
    e2e_wait_for " F10 is END OTHER FUNCTIONS "
    e2e_keys "$letter"
    e2e_wait_for " Press  F10  to return to the OTHER MENU "
    e2e_keys Space
    e2e_wait_for " F10 is END OTHER FUNCTIONS "
    e2e_keys F10
    e2e_wait_for "F2/EDIT"
    e2e_close_book_and_leave
    [[ ! -e $book/printout.txt ]] || e2e_fail "the report went to printout.txt, not to the queue"
}

print_report "$phone_book" N 41
print_report "$listing_book" T 11
# What the two sheets rest on: 71 lines of 80 characters, the listing without its page break.
text=$(mktemp "$CUPS_TMP/text.XXXXXX")
for _ in $(seq 71); do printf '%080d\r\n' 0; done >"$text"
lp -d "$CUPS_QUEUE" "${CUPS_LP_OPTIONS[@]}" "$text" >/dev/null
cups_wait_for_pdfs 3
cups_expect_pages "${CUPS_PDFS[0]}" 2
cups_expect_pages "${CUPS_PDFS[1]}" 2
cups_expect_pages "${CUPS_PDFS[2]}" 1
echo "cups print: ok"
