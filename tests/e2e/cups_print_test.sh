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
# - a queue that does not exist is the error screen, and after Q lp's own reason;
# - the manual's set-up from nothing, run as the manual writes it, makes a queue for sheets and
#   one for labels with Kardello's options as their defaults; through the manual's short lines a
#   label (F5) comes out as one label-sized page on the one, the telephone list and the order
#   form on A4 sheets on the other, small labels with their size on the line; a queue that does
#   not exist shows lp's reason on the error screen.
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

# The manual's set-up from nothing, its lines run as they stand: a queue for sheets and one for
# labels, the options their defaults. Both print to this script's PDF printer; lpoptions keeps
# the defaults under a HOME of the test's own.
setup=$(sed -n '/^<!-- The lines below are run as they stand by tests\/e2e\/cups_print_test.sh. -->$/,/^```$/p' \
    "$SOURCE_DIR/docs/manual.md" | sed '1,2d;$d')
[[ $setup == *"lpadmin -p sheets"*"lpoptions -p labels"* ]] || e2e_fail "no CUPS set-up found in the manual"
queue_home=$CUPS_TMP/home
mkdir -p "$queue_home"
(
    sudo() { "$@"; } # root already
    export HOME=$queue_home
    SHEETS_DEVICE=cups-pdf:/$CUPS_QUEUE SHEETS_DRIVER=lsb/usr/cups-pdf/CUPS-PDF_noopt.ppd
    LABELS_DEVICE=cups-pdf:/$CUPS_QUEUE LABELS_DRIVER=lsb/usr/cups-pdf/CUPS-PDF_noopt.ppd
    set -e
    eval "$setup"
) >"$CUPS_TMP/log/setup.out" 2>&1 || cups_fail "the manual's set-up failed: $(cat "$CUPS_TMP/log/setup.out")"

# The manual's lines: labels (F5, a large label) on their queue, a list and the order form on
# sheets, in one run; then a run of small labels with the size on the line.
queues=(CUPS_SERVER="$CUPS_SERVER" HOME="$queue_home" KARDELLO_PRINTER='|lp -d sheets')
e2e_start "$phone_book" "${queues[@]}" KARDELLO_LABEL_PRINTER='|lp -d labels'
e2e_wait_for "Push a key to open book"
e2e_keys a
e2e_wait_for "F2/EDIT"
e2e_keys Right Enter F5 F3
e2e_wait_for " F10 is END OTHER FUNCTIONS "
e2e_keys N
e2e_wait_for " Press  F10  to return to the OTHER MENU "
e2e_keys Space
e2e_wait_for " F10 is END OTHER FUNCTIONS "
e2e_keys I
e2e_wait_for " Turn printer on, position paper, press any key to continue. "
e2e_keys Space
e2e_wait_for " F10 is END OTHER FUNCTIONS "
e2e_keys F10
e2e_wait_for "F2/EDIT"
e2e_close_book_and_leave
e2e_start "$listing_book" "${queues[@]}" KARDELLO_LABEL_PRINTER='|lp -d labels -o media=Custom.3.5x1in'
e2e_wait_for "Push a key to open book"
e2e_keys a
e2e_wait_for "F2/EDIT"
e2e_keys F3
e2e_wait_for " F10 is END OTHER FUNCTIONS "
e2e_keys S
e2e_wait_for " Press  F10  to return to the OTHER MENU "
e2e_keys Space
e2e_wait_for "--->>>  Print SELECTION Menu  <<<---"
e2e_type "*"
e2e_keys Enter
e2e_wait_for " F10 is END OTHER FUNCTIONS "
e2e_keys F10
e2e_wait_for "F2/EDIT"
e2e_close_book_and_leave

# A queue that does not exist: the error screen names lp's reason.
e2e_start "$listing_book" "${queues[@]/#KARDELLO_PRINTER=*/KARDELLO_PRINTER=|lp -d nosuch}"
e2e_wait_for "Push a key to open book"
e2e_keys a
e2e_wait_for "F2/EDIT"
e2e_keys F5
e2e_wait_for " Printer is OFF, OFFLINE, or OUT OF PAPER. "
e2e_expect_text_at 16 5 "|lp -d nosuch: lp: Error - The printer or class does not exist. "
e2e_keys q
e2e_expect_exit 1

cups_wait_for_pdfs 11
cups_expect_pages "${CUPS_PDFS[7]}" 1 # the label
cups_expect_page_size "${CUPS_PDFS[7]}" "252 x 108"
cups_expect_pages "${CUPS_PDFS[8]}" 2 # the telephone list
cups_expect_page_size "${CUPS_PDFS[8]}" "595 x 842 pts (A4)"
cups_expect_pages "${CUPS_PDFS[9]}" 1 # the order form
cups_expect_page_size "${CUPS_PDFS[9]}" "595 x 842 pts (A4)"
cups_expect_pages "${CUPS_PDFS[10]}" 9 # the small labels
cups_expect_page_size "${CUPS_PDFS[10]}" "252 x 72"
echo "cups print: ok"
