#!/usr/bin/env bash
# The clock sleeps until its minute changes, and still shows the new minute as it comes: started
# two seconds before 1:06, the cover shows 1:06 at once then, not a minute later.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

book=$(e2e_new_book)
# "@": the clock starts there and runs.
E2E_TIME='@2026-01-05 13:05:58' e2e_start "$book"
e2e_wait_for "Push a key to open book"
e2e_expect_text_at 1 73 "  1:05 "
E2E_TIMEOUT=4 e2e_wait_for_text_at 1 73 "  1:06 "
e2e_keys a
e2e_wait_for "F2/EDIT"
e2e_expect_text_at 1 73 "  1:06 "
e2e_close_book_and_leave
echo "clock: ok"
