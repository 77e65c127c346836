#!/usr/bin/env bash
# F5 to F8 on the open demo book print at once: the label, the telephone-list line, the listing
# entry of the name shown with Enter, and a form feed, appended to printout.txt in the book's
# directory when KARDELLO_PRINTER is not set. The book stays on the screen.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
[[ -n $SOURCE_DIR ]] || e2e_fail "usage: $0 KARDELLO KARDELLO_INIT SOURCE_DIR"
unset KARDELLO_PRINTER
book=$(e2e_demo_book)
printout="$book/printout.txt"
e2e_start "$book"
e2e_wait_for "Push a key to open book"

e2e_type c
e2e_wait_for "Clarke          Desmond   <555-0126>"
e2e_keys Right Enter
e2e_wait_for "Mr. Desmond Clarke (Patricia)"
[[ ! -e $printout ]] || e2e_fail "printout.txt exists before anything was printed"

e2e_keys F5 F6 F7 F8
deadline=$((SECONDS + E2E_TIMEOUT))
until [[ -f $printout ]] && grep -q $'\f' "$printout"; do
    ((SECONDS < deadline)) || e2e_fail "the form feed of F8 did not reach $printout"
    sleep 0.1
done
# The bytes are the unit test's: here they must come through the terminal's keys and the file.
expected=$(cat "$SOURCE_DIR/tests/print/printouts/demo_f5_to_f8.txt" && printf .) # keep its last line end
e2e_expect_bytes "$printout" '%s' "${expected%.}"

# Printing draws nothing: the page, the panel and the pointer are as they were.
e2e_expect_screen book-after-printing

e2e_close_book_and_leave
echo "print keys: ok"
