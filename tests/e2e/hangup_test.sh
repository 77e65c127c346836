#!/usr/bin/env bash
# A window that closes (tmux kill-pane closes the pane's terminal itself) saves what the user did
# on every screen that holds work: the add form, the change form, the goodbye and the letter
# writer. The close reaches the program several ways at once (the hang-up on its input, the
# kernel's SIGHUP, and the SIGTERM some terminals send after it); each run is repeated
# E2E_HANGUP_RUNS times (default 1), to show that no order of them loses anything.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
runs=${E2E_HANGUP_RUNS:-1}

# Closes the window; with "term", a SIGTERM follows at once, as from a terminal emulator. Waits
# until the program has ended.
close_window() {
    local pid deadline=$((SECONDS + E2E_TIMEOUT))
    pid=$(e2e_kardello_pid)
    e2e_tmux kill-pane -t k
    [[ ${1:-} != term ]] || kill -TERM "$pid" 2>/dev/null || true
    while kill -0 "$pid" 2>/dev/null; do
        ((SECONDS < deadline)) || e2e_fail "kardello did not end within ${E2E_TIMEOUT}s of the close"
        sleep 0.05
    done
}

open_book() {
    e2e_wait_for "Push a key to open book"
    e2e_keys "$1"
    e2e_wait_for "F2/EDIT"
}

# From the cover: the add form, one name completed (FIRST FAMILY), and the next form empty.
add_one_name() {
    open_book a
    e2e_keys F4
    e2e_wait_for " F10 is END ADD NAMES "
    e2e_keys Enter; e2e_type "$1"; e2e_keys Enter; e2e_type "$2"
    for _ in $(seq 16); do e2e_keys Enter; done
    e2e_wait_for_text_at 6 1 "►                 "
}

for ((run = 1; run <= runs; ++run)); do
    for how in hangup term; do
        # The add form: the completed name is filed and counted, the one begun is dropped.
        book=$(e2e_new_book)
        e2e_start "$book"
        add_one_name Carol Clark
        e2e_type Mr
        e2e_wait_for_text_at 6 3 "Mr"
        close_window "$how"
        grep -q '^"01-05-2026",3,3,' "$book/Udat.kdl" ||
            e2e_fail "add form, $how: the completed name is not counted: $(cat "$book/Udat.kdl")"
        [[ $(tr -d ' \r' <"$book/Order.kdl" | tail -n 3 | tr '\n' ,) == 1,2,3, ]] ||
            e2e_fail "add form, $how: the completed name is not in the order"
        # The last commit's journal stays, marked done, until the next.
        [[ -z $(find "$book" -name '.*' ! -name .kardello-done -type f) ]] || e2e_fail "add form, $how: files left: $(ls -a "$book")"

        # The change form: the field left with Enter is written.
        e2e_start "$book"
        open_book c
        e2e_keys F2
        e2e_wait_for " F10 is END EDIT "
        e2e_type Dr; e2e_keys Enter; e2e_type Zed
        e2e_wait_for_text_at 6 18 "Zed"
        close_window "$how"
        record=$(e2e_record "$book" 3)
        [[ ${record:0:20} == "Dr          Carol   " ]] ||
            e2e_fail "change form, $how: the title was not written"

        # The goodbye: the memo typed so far is saved.
        e2e_start "$book"
        e2e_wait_for "Push a key to open book"
        e2e_keys F10
        e2e_wait_for "Enter memo"
        e2e_type "Call Carol"
        e2e_wait_for "Call Carol"
        close_window "$how"
        grep -q '"Call Carol"' "$book/Udat.kdl" || e2e_fail "goodbye, $how: the memo was lost: $(cat "$book/Udat.kdl")"

        # The letter writer: the letter is kept in unsaved.ltr.
        e2e_start "$book"
        open_book c
        e2e_keys F3
        e2e_wait_for "This is your MENU"
        e2e_type w
        e2e_wait_for "F1/PRINT"
        e2e_keys Down
        e2e_type "Tea at four"
        e2e_wait_for "Tea at four"
        close_window "$how"
        grep -q '^"Tea at four' "$book/unsaved.ltr" 2>/dev/null ||
            e2e_fail "letter writer, $how: the letter is not in unsaved.ltr"
    done
done

# Q at a window too small to show the screen ends the program as a close does, saving the name
# completed in the add form, but at the user's own asking: status 0.
book=$(e2e_new_book)
e2e_start "$book"
add_one_name Dana Dunn
e2e_resize 80 24
e2e_wait_for "Kardello needs 80 x 25; this is 80 x 24. Enlarge it, or press Q to leave."
e2e_type x
e2e_type Q
e2e_expect_exit 0
grep -q '^"01-05-2026",3,3,' "$book/Udat.kdl" ||
    e2e_fail "Q at a small window: the completed name is not counted: $(cat "$book/Udat.kdl")"
record=$(e2e_record "$book" 3)
[[ ${record:12:8} == "Dana    " ]] || e2e_fail "Q at a small window: the name is not in record 3"
echo "hangup: ok ($runs runs)"
