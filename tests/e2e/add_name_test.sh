#!/usr/bin/env bash
# Adding a name in a real terminal: F4 on the open book, one form typed through, F10; the book
# opens again at A with the new name at its alphabetical place, and the three files say so.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

record() {
    printf '%-12.12s%-15.15s%-20.20s%-15.15s%-6.6s%-8.8s%-20.20s%-20.20s%-6.6s%-20.20s%-11.11s%-3.3s%-8.8s%-3.3s%-8.8s%-11.11s%-11.11s%-46.46s' "$@"
}
zeros() { printf '0 %.0s' $(seq "$1"); }

# Records 3 Baker, 4 Dunn and 5 Moore after the two reserved records, filed in that order.
book=$(e2e_new_book)
for family in Baker Dunn Moore; do
    record "" Al "$family" "" "" "" "" "" "" "" "" "" 555-0100 "" "" "" "" ""
done >>"$book/kdl.kdl"
# Letter starts A to Z and the rest, then the sorted positions.
printf ' %d \r\n' 0 3 0 4 $(zeros 8) 5 $(zeros 14) 1 2 3 4 5 >"$book/Order.kdl"
printf '"12-24-2025",5,5,"",5,0,0,7,7,1,15,0,5\r\n' >"$book/Udat.kdl"

e2e_start "$book"
e2e_wait_for "Push a key to open book"
e2e_keys m
e2e_wait_for "►Moore"

e2e_keys F4
e2e_wait_for " F10 is END ADD NAMES "
e2e_expect_screen add-form
e2e_keys Enter
e2e_type Carol
e2e_keys Enter
e2e_type Clark
e2e_wait_for_text_at 6 34 "► Clark"
e2e_expect_screen add-form-typed
for _ in $(seq 16); do e2e_keys Enter; done
# A blank form for the next name; the new one is not counted yet.
e2e_wait_for_text_at 6 1 "►                 "
e2e_expect_screen add-form-next

e2e_keys F10
e2e_wait_for " 6 names in use. "
e2e_wait_for "F2/EDIT"
e2e_expect_screen book-with-new-name

e2e_expect_bytes "$book/Udat.kdl" '"01-05-2026",6,6,"",5,0,0,7,7,1,15,0,5\r\n'
e2e_expect_bytes "$book/Order.kdl" ' %d \r\n' 0 3 4 5 $(zeros 8) 6 $(zeros 14) 1 2 3 6 4 5
[[ $(stat -c %s "$book/kdl.kdl") == $((6 * 243)) ]] || e2e_fail "kdl.kdl does not hold six records"
cmp -s <(tail -c 243 "$book/kdl.kdl") <(record "" Carol Clark "" "" "" "" "" "" "" "" "" "" "" "" "" "" "") ||
    e2e_fail "record 6 is not the new name"

# Letters with marks typed at a UTF-8 keyboard: stored as the code page has them (é is 130) and
# shown as themselves; Ł, which it lacks, as its nearest letter. The first name comes as a
# terminal may send it: each letter, then its combining mark in a write of its own.
e2e_keys F4
e2e_wait_for " F10 is END ADD NAMES "
e2e_keys Enter
e2e_type "He"; e2e_type $'\u0301'; e2e_type "le"; e2e_type $'\u0300'; e2e_type "ne"
e2e_keys Enter
e2e_type "Côté-Łuk"
e2e_wait_for_text_at 6 34 "► Côté-Luk"
e2e_expect_screen add-form-marks
for _ in $(seq 16); do e2e_keys Enter; done
e2e_wait_for_text_at 6 1 "►                 "
e2e_keys F10
e2e_wait_for " 7 names in use. "
e2e_expect_screen book-with-marks
cmp -s <(tail -c 243 "$book/kdl.kdl") <(record "" $'H\x82l\x8ane' $'C\x93t\x82-Luk' "" "" "" "" "" "" "" "" "" "" "" "" "" "" "") ||
    e2e_fail "record 7 does not hold the typed letters with marks: $(od -c -j $((6 * 243)) -N 48 "$book/kdl.kdl")"

e2e_keys F10
e2e_wait_for "Push a key to open book"
echo "add_name: ok"
