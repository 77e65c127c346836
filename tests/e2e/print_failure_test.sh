#!/usr/bin/env bash
# A printout that cannot be delivered, F5 on the open demo book in a real terminal: the error
# screen comes, also for a command that never reads (after KARDELLO_PRINTER_TIMEOUT), Q ends the
# program with status 1, and once the terminal is back the last-failure line names the
# destination and the cause. A missing device is not made, another book's record file is refused,
# what a failed command left running is ended, and the book stays as it was.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
[[ -n $SOURCE_DIR ]] || e2e_fail "usage: $0 KARDELLO KARDELLO_INIT SOURCE_DIR"
book=$(e2e_demo_book)
sums=$(cd "$book" && md5sum -- *)
missing=/dev/kardello-e2e-$$

e2e_expect_print_failure "$book" '|cat >/dev/null; echo "lp: The printer or class does not exist." >&2; exit 1' \
    'the command ended with status 1; it said: lp: The printer or class does not exist.' \
    '|cat >/dev/null; echo "lp: Th...: lp: The printer or class does not exist.'
e2e_expect_print_failure "$book" '|true' 'the command ended with status 0, having read only 0 of the 91 bytes sent to it' \
    '|true: the command ended with status 0, having read only 0 of the 91 bytes '
e2e_expect_print_failure "$book" '|sleep 600' 'the command took no bytes for 1 second, and was stopped'
e2e_expect_print_failure "$book" "$missing" 'no such printer device' "$missing: no such printer device"
[[ ! -e $missing ]] || e2e_fail "printing made $missing"

# Another book's record file is no printer, whatever its folder or the link to it.
other=$(e2e_dir)
cp "$SOURCE_DIR"/examples/demo/kdl.kdl "$other"
ln -s "$other/kdl.kdl" "$other/labels.txt"
other_sum=$(md5sum <"$other/kdl.kdl")
for destination in "$other/kdl.kdl" "$other/labels.txt"; do
    e2e_expect_print_failure "$book" "$destination" "it is one of the book's files, which a printout never goes into"
done
[[ $(md5sum <"$other/kdl.kdl") == "$other_sum" ]] || e2e_fail "a printout went into another book's kdl.kdl"

# A command that leaves a process behind holding the job, and ends at once: the printout fails
# at once, and what it left is ended with it.
naps=$((700000 + $$ % 100000))
e2e_expect_print_failure "$book" "|exec 3<&0; sleep $naps <&3 & exit 0" \
    'the command ended with status 0, having read only 0 of the 91 bytes sent to it'
deadline=$((SECONDS + 2))
while pgrep -f "^sleep $naps\$" >/dev/null; do
    ((SECONDS < deadline)) || e2e_fail "the command's sleep $naps outlived the failed printout"
    sleep 0.05
done
[[ $(cd "$book" && md5sum -- *) == "$sums" ]] || e2e_fail "the failures changed the book"
echo "print failure: ok"
