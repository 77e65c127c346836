#!/usr/bin/env bash
# A printout that waits on its printer in a real terminal: the status line says where it prints
# and that Esc stops it; Esc ends it within a second as a failure, with its command gone (a command
# that never reads, and a slow reader's label run of the demo book); a window closed meanwhile
# ends the program at once, the command with it.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
[[ -n $SOURCE_DIR ]] || e2e_fail "usage: $0 KARDELLO KARDELLO_INIT SOURCE_DIR"
book=$(e2e_demo_book)
sums=$(cd "$book" && md5sum -- *)
# A sleep of a length no other process has, to be found again.
naps=$((600000 + $$ % 100000))

now_ms() { date +%s%3N; }

# No process runs "sleep SECONDS" any more.
expect_no_sleep() {
    local deadline=$((SECONDS + 2))
    while pgrep -f "^sleep $1\$" >/dev/null; do
        ((SECONDS < deadline)) || e2e_fail "the print command's sleep $1 still runs"
        sleep 0.05
    done
}

# Esc at the notice of a running printout: the error screen within a second, naming the stop.
expect_stop_by_esc() {
    local line=$1 started
    started=$(now_ms)
    e2e_keys Escape
    e2e_wait_for " An ERROR has occured. "
    (($(now_ms) - started < 1000)) || e2e_fail "Esc took $(($(now_ms) - started)) ms to stop the printout"
    e2e_expect_text_at 16 5 "$line"
}

# F5, a command that never reads: the notice, the clock still on the header, Esc.
e2e_start "$book" KARDELLO_PRINTER="|sleep $naps"
e2e_wait_for "Push a key to open book"
e2e_type c
e2e_wait_for "F2/EDIT"
e2e_keys F5
e2e_wait_for_text_at 25 1 " Printing to sleep $naps ... Esc stops "
e2e_expect_colours_at 25 2 "37 44"
e2e_expect_text_at 1 73 "  1:05 "
expect_stop_by_esc "|sleep $naps: stopped at your request, after 0 bytes read by the command"
expect_no_sleep "$naps"
e2e_keys q
e2e_expect_exit 1
e2e_expect_said "kardello: the last failure: cannot print to |sleep $naps: stopped at your request"

# A slow reader takes a label run of every name: it never stalls for the time-out, and Esc stops
# it part of the way.
reader='|while IFS= read -r l; do sleep 0.02; done'
e2e_start "$book" KARDELLO_PRINTER="$reader"
e2e_wait_for "Push a key to open book"
e2e_type c
e2e_wait_for "F2/EDIT"
e2e_keys F3
e2e_wait_for " This is your MENU of Other things you can do. "
e2e_keys l
e2e_wait_for " or any other key to print Labels. "
e2e_keys Enter
e2e_wait_for "--->>>  Print SELECTION Menu  <<<---"
e2e_type "*"
e2e_keys Enter
e2e_wait_for_text_at 25 1 " Printing to while IFS= read -r l; do sleep 0.02; done ... Esc stops "
expect_stop_by_esc "|while IFS= read -r l; do sle...: stopped at your request, after "
e2e_keys q
e2e_expect_exit 1

# The window closes while F5 waits: the program ends at once, and so does its command.
e2e_start "$book" KARDELLO_PRINTER="|sleep $naps"
e2e_wait_for "Push a key to open book"
e2e_type c
e2e_wait_for "F2/EDIT"
e2e_keys F5
e2e_wait_for "Esc stops"
pid=$(e2e_kardello_pid)
e2e_tmux kill-pane -t k
deadline=$((SECONDS + 2))
# Ended, though maybe not yet reaped: its shell went down with the window.
while [[ $(ps -o stat= -p "$pid") == [^Z]* ]]; do
    ((SECONDS < deadline)) || e2e_fail "kardello did not end within 2s of the close"
    sleep 0.05
done
expect_no_sleep "$naps"

[[ $(cd "$book" && md5sum -- *) == "$sums" ]] || e2e_fail "the printouts changed the book"
echo "print stop: ok"
