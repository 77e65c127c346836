#!/usr/bin/env bash
# The cover, the goodbye with its memo, and the error screen, in the real terminal.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

book=$(e2e_new_book '2025-12-24 10:00:00')

# The cover, then F10, a memo and Enter.
e2e_start "$book"
e2e_wait_for " Push a key to open book..or <F10> to EXIT "
e2e_wait_for ">> Kardello <<"
e2e_expect_screen cover

# A window below 80x25 asks to be enlarged and says its size (80x24: what a status line leaves);
# back at 80x25 the cover is whole again.
e2e_resize 80 24
e2e_wait_for "Kardello needs 80 x 25; this is 80 x 24. Enlarge it, or press Q to leave."
e2e_resize 70 20
e2e_wait_for "Kardello needs 80 x 25; this is 70 x 20. Enlarge it, or press Q to le"
e2e_resize 80 25
e2e_wait_for " Push a key to open book..or <F10> to EXIT "
e2e_expect_screen cover-after-resize

e2e_keys F10
e2e_wait_for " Thank you for using Kardello. "
e2e_wait_for "Enter memo:"
e2e_type "Call the plumber"
e2e_wait_for "Call the plumber"
e2e_expect_screen goodbye-with-memo
e2e_keys Enter
e2e_expect_exit 0
e2e_expect_bytes "$book/Udat.kdl" '"01-05-2026",2,2,"Call the plumber",5,0,0,7,7,1,15,0,5\r\n'

# Esc then 0 is F10 too, for terminals that keep F10 for themselves. The cover shows the memo;
# Enter at once keeps it, and the date is written again.
e2e_start "$book"
e2e_wait_for " Push a key to open book..or <F10> to EXIT "
e2e_expect_screen cover-with-memo
e2e_keys Escape 0
e2e_wait_for "Enter memo:"
e2e_expect_screen goodbye-after-memo
e2e_keys Enter
e2e_expect_exit 0
e2e_expect_bytes "$book/Udat.kdl" '"01-05-2026",2,2,"Call the plumber",5,0,0,7,7,1,15,0,5\r\n'

# A person's Esc and digit: the manual promises that a digit a second after the Esc still counts.
e2e_start "$book"
e2e_wait_for " Push a key to open book..or <F10> to EXIT "
e2e_keys Escape
sleep 1
e2e_keys 0
e2e_wait_for "Enter memo:"
e2e_keys Enter
e2e_expect_exit 0

# Without the sort index file the error screen comes instead of the cover; q ends the run.
broken=$(e2e_new_book)
rm "$broken/Order.kdl"
e2e_start "$broken"
e2e_wait_for " An ERROR has occured. "
e2e_wait_for " One or more of the files required by Kardello is missing. "
e2e_expect_screen error-without-order
e2e_keys q
e2e_expect_exit 1
[[ ! -e $broken/Order.kdl ]] || e2e_fail "the error screen wrote a sort index file"
# Once the terminal is given back, the cause is there to read.
e2e_expect_said "kardello: the last failure: cannot open $broken/Order.kdl: No such file or directory"

# A book named on the command line opens from anywhere.
e2e_start "$(e2e_dir)" "$book"
e2e_wait_for " Last date of use was 01-05-2026"
e2e_keys F10
e2e_wait_for "Enter memo"
e2e_keys Enter
e2e_expect_exit 0

echo "cover test passed"
