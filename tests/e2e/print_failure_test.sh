#!/usr/bin/env bash
# A printout that cannot be delivered, F5 on the open demo book in a real terminal: the error
# screen comes, also for a command that never reads (after KARDELLO_PRINTER_TIMEOUT), Q ends the
# program with status 1, and once the terminal is back the last-failure line names the
# destination and the cause. A missing device is not made, and the book stays as it was.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
[[ -n $SOURCE_DIR ]] || e2e_fail "usage: $0 KARDELLO KARDELLO_INIT SOURCE_DIR"
book=$(e2e_dir)
cp "$SOURCE_DIR"/examples/demo/*.kdl "$book"
sums=$(cd "$book" && md5sum -- *)
missing=/dev/kardello-e2e-$$

# F5 with KARDELLO_PRINTER set to DESTINATION; Q on the error screen; the program says CAUSE.
expect_failure() {
    local destination=$1 cause=$2
    e2e_start "$book" KARDELLO_PRINTER="$destination" KARDELLO_PRINTER_TIMEOUT=1
    e2e_wait_for "Push a key to open book"
    e2e_type c
    e2e_wait_for "F2/EDIT"
    e2e_keys F5
    e2e_wait_for " Printer is OFF, OFFLINE, or OUT OF PAPER. "
    e2e_keys q
    e2e_expect_exit 1
    e2e_tmux capture-pane -p -J -S - -t k |
        grep -qF -- "kardello: the last failure: cannot print to $destination: $cause" ||
        e2e_fail "it did not say why: \"cannot print to $destination: $cause\""
}

expect_failure '|cat >/dev/null; echo "lp: The printer or class does not exist." >&2; exit 1' \
    'the command ended with status 1; it said: lp: The printer or class does not exist.'
expect_failure '|true' 'the command ended with status 0, having read only 0 of the 91 bytes sent to it'
expect_failure '|sleep 600' 'the command took no bytes for 1 second, and was stopped'
expect_failure "$missing" 'no such printer device'
[[ ! -e $missing ]] || e2e_fail "printing made $missing"
[[ $(cd "$book" && md5sum -- *) == "$sums" ]] || e2e_fail "the failures changed the book"
echo "print failure: ok"
