#!/usr/bin/env bash
# The printing screens of the other-functions menu in a real terminal, printing to printout.txt
# in the book's directory: the printer-ready box of each run with its own texts and F10 (and
# Esc 0) back from it, the print selection menu with its entry field, label runs of every name
# ("*"), of a town (the answer ends by itself at the tenth character) and of the name last shown
# in the book (Enter alone), and the order form's prompt.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
[[ -n $SOURCE_DIR ]] || e2e_fail "usage: $0 KARDELLO KARDELLO_INIT SOURCE_DIR"

menu_title=" This is your MENU of Other things you can do. "

book=$(e2e_new_book)
e2e_add_names "$book" <<'EOF'
Dr|Anne|Lee|Tom|RR 2|12|Maple Road|Winnipeg|MB||R3C 4T3|204|555-0110|204|555-0111|May 3|June 9|Book club
|Al|Li||||Ash Street|Perth|ON|Canada|K7H 1A1|613|555-0120
Mr.|Bo|Moss||123||Elm Street|Winnipeg|MB|Canada|R2W 0A1
EOF
printout=$book/printout.txt
# The bytes of the label runs are the unit test's: here they must come through the keys and the
# file. The label of the current name (Moss) is the second of the small ones.
golden() { cat "$SOURCE_DIR/tests/print/printouts/$1" && printf .; } # keeps its last line end
large=$(golden labels_large.txt) small=$(golden labels_small.txt)
large=${large%.} small=${small%.}

# LETTER in the menu, then KEYS at its printer-ready box (golden CASE, which shows OWN): back in
# the menu, nothing printed.
expect_way_back() {
    local letter=$1 case=$2 own=$3
    shift 3
    e2e_keys "$letter"
    e2e_wait_for "$own"
    e2e_expect_screen "$case"
    e2e_keys "$@"
    e2e_wait_for "$menu_title"
    [[ ! -e $printout ]] || e2e_fail "the way back from the printer-ready box printed"
}

e2e_start "$book"
e2e_wait_for "Push a key to open book"
e2e_keys m
e2e_wait_for "►Moss"
e2e_keys Enter # Moss becomes the current name
e2e_wait_for "Mr. Bo Moss"
e2e_keys F3
e2e_wait_for "$menu_title"

expect_way_back L ready-labels " or any other key to print Labels. " F10
expect_way_back N ready-phone-list " or any other key to print your phone list. " Escape 0
expect_way_back t ready-total-list " or any other key to print your entire list. " F10

# Large labels of every name. A cursor key is "any other key" too.
e2e_keys l
e2e_wait_for " or any other key to print Labels. "
e2e_keys Down
e2e_wait_for "--->>>  Print SELECTION Menu  <<<---"
e2e_expect_screen selection-menu
e2e_type "*"
e2e_wait_for_text_at 22 35 ":*         :"
e2e_expect_screen selection-menu-all-names
e2e_keys F10 Enter # F10 does nothing here: there is no way back from the menu
e2e_wait_for "$menu_title"
e2e_expect_bytes "$printout" '%s' "$large"

# Small labels of the names in one town: ten characters end the answer without Enter.
e2e_keys S
e2e_wait_for " or any other key to print Labels. "
e2e_keys Space
e2e_wait_for "--->>>  Print SELECTION Menu  <<<---"
e2e_type "T-winnipeg"
e2e_wait_for "$menu_title"
e2e_expect_bytes "$printout" '%s' "$large$small"

# Enter alone: the small label of the current name.
e2e_keys S
e2e_wait_for " or any other key to print Labels. "
e2e_keys Space
e2e_wait_for "--->>>  Print SELECTION Menu  <<<---"
e2e_keys Enter
e2e_wait_for "$menu_title"
current=${small#*$'\r\n\r\n'}
e2e_expect_bytes "$printout" '%s' "$large$small$current"

# The order form: every key prints it, F10 as well, and the menu takes no further key.
e2e_keys i
e2e_wait_for " Turn printer on, position paper, press any key to continue. "
e2e_expect_screen order-form-prompt
e2e_keys F10
e2e_wait_for "$menu_title"
form=$(golden order_form.txt)
e2e_expect_bytes "$printout" '%s' "$large$small$current${form%.}"

# The small labels stay chosen: the goodbye saves their spacing with the book.
e2e_keys F10
e2e_wait_for "F2/EDIT"
e2e_close_book_and_leave
[[ $(<"$book/Udat.kdl") == *,2$'\r' ]] || e2e_fail "Udat.kdl does not keep label gap 2: $(<"$book/Udat.kdl")"
echo "print menu: ok"
