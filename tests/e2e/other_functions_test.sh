#!/usr/bin/env bash
# The other functions in a real terminal: F3 from the open book, the three reference displays, a
# redo of the alphabetical order, and the colour settings under a 256-colour and an 8-colour
# terminal, with the change saved and seen at the next start.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

title=" This is your MENU of Other things you can do. "

record() {
    printf '%-12.12s%-15.15s%-20.20s%-15.15s%-6.6s%-8.8s%-20.20s%-20.20s%-6.6s%-20.20s%-11.11s%-3.3s%-8.8s%-3.3s%-8.8s%-11.11s%-11.11s%-46.46s' "$@"
}
zeros() { printf '0 %.0s' $(seq "$1"); }

# Records 3 Young, 4 Dunn and 5 Moore, filed as Baker, Dunn and Moore before record 3 was renamed:
# the order is out of step with the names until a redo.
book_out_of_order() {
    local dir=$1 colours=$2 family
    for family in Young Dunn Moore; do
        record "" Al "$family" "" "" "" "" "" "" "" "" "" 555-0100 "" "" "" "" ""
    done >>"$dir/kdl.kdl"
    printf ' %d \r\n' 0 3 0 4 $(zeros 8) 5 $(zeros 14) 1 2 3 4 5 >"$dir/Order.kdl"
    printf '"12-24-2025",5,5,"",%s,5\r\n' "$colours" >"$dir/Udat.kdl"
}

# Waits until the cell at ROW, COL has the colours EXPECTED (as e2e_colours_at gives them).
wait_for_colours_at() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until e2e_colours_match "$@"; do
        ((SECONDS < deadline)) || e2e_expect_colours_at "$@"
        sleep 0.05
    done
}

# Waits until FILE holds the bytes that printf FORMAT ARGS... makes.
wait_for_bytes() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until cmp -s "$1" <(printf "${@:2}"); do
        ((SECONDS < deadline)) || e2e_expect_bytes "$@"
        sleep 0.05
    done
}

# A display, then the key that closes it: the menu comes back as golden CASE shows it, and that
# key (a menu letter here) chooses nothing.
close_display_with() {
    e2e_keys "$1"
    e2e_wait_for "$title"
    sleep 0.3 # time for a display that the key chose by mistake to show
    e2e_expect_screen "$2"
}

book=$(e2e_new_book)
book_out_of_order "$book" 5,0,0,7,7,1,15,0

e2e_start "$book"
e2e_wait_for "Push a key to open book"
e2e_keys 1
e2e_wait_for "Young           Al        <555-0100>"
e2e_expect_screen book-out-of-order

e2e_keys F3
e2e_wait_for "$title"
e2e_expect_screen other-menu

e2e_keys m
e2e_wait_for " Month          Flower                   Birthstone "
e2e_expect_screen months
close_display_with a menu-after-months

e2e_keys A
e2e_wait_for "Capricorn the Goat"
e2e_expect_screen zodiac
close_display_with g menu-after-zodiac

e2e_keys g
e2e_wait_for "1st Paper"
e2e_expect_screen anniversaries
close_display_with F5 menu-after-anniversaries

# R files every name again; the book, drawn anew at the names without a letter (none here: the
# first page), shows the new order.
e2e_keys r
wait_for_bytes "$book/Order.kdl" ' %d \r\n' 0 0 0 3 $(zeros 8) 4 $(zeros 11) 5 0 0 1 2 4 5 3
e2e_wait_for "$title"
e2e_keys F10
e2e_wait_for "F2/EDIT"
e2e_wait_for_text_at 7 3 "Dunn            Al        <555-0100>"
e2e_expect_screen book-after-redo
e2e_close_book_and_leave
# The redo leaves the counts to the next save of the user data file: the goodbye here.
e2e_expect_bytes "$book/Udat.kdl" '"01-05-2026",5,5,"",5,0,0,7,7,1,15,0,5\r\n'

# The colours under both kinds of terminal. The highlight foreground comes from the file as 31,
# bright white blinking; the first press of 7 makes it 0. Under eight colours a bright foreground
# is bold.
for term in xterm-256color screen; do
    echo "colours under TERM=$term"
    white='97 40'
    [[ $term != screen ]] || white='37 40 bold'
    E2E_TERM=$term
    book=$(e2e_new_book)
    book_out_of_order "$book" 5,0,0,7,7,1,31,0
    e2e_start "$book"
    e2e_wait_for "Push a key to open book"
    e2e_expect_screen "cover-blinking-$term"
    e2e_keys d F3
    e2e_wait_for "$title"
    e2e_keys c
    e2e_wait_for " Press the number key indicated below to change colours. "
    e2e_expect_screen "colour-settings-$term"

    # 4 twice: the regular background from light grey (7) to light blue (9), which shows as blue.
    e2e_keys 4 4
    wait_for_colours_at 6 18 "30 44"
    e2e_expect_screen "colour-settings-blue-$term"
    e2e_keys 7
    wait_for_colours_at 12 18 "30 40"
    for _ in $(seq 15); do e2e_keys 7; done
    wait_for_colours_at 12 18 "$white"
    e2e_expect_screen "colour-settings-white-$term"

    e2e_keys s
    wait_for_bytes "$book/Udat.kdl" '"01-05-2026",5,5,"",5,0,0,9,7,1,15,0,5\r\n'
    # A change after the save holds for the run: the menu and the book show it.
    e2e_keys 4
    wait_for_colours_at 6 18 "30 42"
    e2e_keys q
    e2e_wait_for "$title"
    e2e_expect_screen "other-menu-green-$term"
    e2e_keys F10
    e2e_wait_for "F2/EDIT"
    wait_for_colours_at 6 3 "30 42"
    e2e_expect_screen "book-green-$term"

    # The run ends without a save (the window closed): the next start shows what S saved.
    e2e_start "$book"
    e2e_wait_for "Push a key to open book"
    wait_for_colours_at 1 2 "30 44"
    e2e_expect_screen "cover-saved-colours-$term"
    e2e_keys F10
    e2e_wait_for "Enter memo"
    e2e_keys Enter
    e2e_expect_exit 0
done

echo "other_functions: ok"
