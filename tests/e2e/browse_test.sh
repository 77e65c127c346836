#!/usr/bin/env bash
# The open book in a real terminal: open at a letter, move the pointer, turn a page, show a name
# and close the book again; a pointer move sends only a few bytes to the terminal.
set -euo pipefail
kardello=$(realpath "$1")
init=$(realpath "$2")
for tool in tmux faketime; do
    command -v "$tool" >/dev/null || { echo "$tool is needed for this test"; exit 1; }
done
work=$(mktemp -d)
socket="kardello-browse-$$"
tmx() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tmx kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"

# A book of 56 names after the two reserved records, in alphabetical order so that position p
# holds record p: one for each letter, where the names of letter i start at position i + 2, then
# 30 more of Z, so that a page turn moves a whole 20 names.
faketime -f '2026-01-05 13:05:00' "$init" >/dev/null
record() {
    printf '%-12.12s%-15.15s%-20.20s%-15.15s%-6.6s%-8.8s%-20.20s%-20.20s%-6.6s%-20.20s%-11.11s%-3.3s%-8.8s%-3.3s%-8.8s%-11.11s%-11.11s%-46.46s' "$@"
}
i=2
for family in Adams Baker Clark Dunn Evans Frank Green Hill Irwin Jones King Lewis Moore Nash \
              Owen Price Quinn Reed Smith Todd Usher Vance Ward Xu Young Zane; do
    i=$((i + 1))
    if [ "$family" = Clark ]; then
        record "Dr." Ann Clark Tom 12 7 "Elm St" Oakville ON Canada "L6H 1A1" 905 555-0101 416 \
               555-0199 "March 3" "June 9" "Likes tea"
    else
        record "" "First$i" "$family" "" "" "" "" "" "" "" "" "" "555-0$((100 + i))" "" "" "" "" ""
    fi
done >> kdl.kdl
for n in $(seq -w 30); do record "" "Extra" "Zz $n" "" "" "" "" "" "" "" "" "" "" "" "" "" "" ""; done >> kdl.kdl
{
    for b in $(seq 26); do printf ' %d \r\n' $((b + 2)); done
    printf ' 0 \r\n'
    for p in $(seq 58); do printf ' %d \r\n' "$p"; done
} > Order.kdl
printf '"01-05-2026",58,58,"",5,0,0,7,7,1,15,0,5\r\n' > Udat.kdl

screen() { tmx capture-pane -p -t book; }
row() { screen | sed -n "$1p"; }
fail() { echo "browse: $1"; screen; exit 1; }
# Waits until row $1 matches the pattern $2.
await() {
    for _ in $(seq 100); do
        row "$1" | grep -qE -- "$2" && return 0
        sleep 0.05
    done
    fail "row $1 never showed: $2"
}
out="$work/terminal.out"
sent() { stat -c %s "$out"; }

tmx new-session -d -s book -x 80 -y 25 "faketime -f '2026-01-05 13:05:00' $kardello"
await 24 'Push a key to open book'
tmx pipe-pane -t book -o "cat >> '$out'"
touch "$out"

tmx send-keys -t book c
await 6 '^│►Clark +Ann +<555-0101> │  Dunn +First6 +<555-0106>│$'
await 1 ' 58 names in use. '
await 25 '^ F2/EDIT  F3/OTHER  F4/Add name  PRINT F5/6/7 Label/List/Total  F10/CLOSE BOOK'
await 19 '^ {12}Use the  ARROW  keys to  navigate this page\.$'

tmx send-keys -t book Enter
await 18 '^Dr\. Ann Clark \(Tom\)$'
await 20 '^P\.O\.Box 12, 7 Elm St {31}A/C 416  Work 555-0199$'
await 23 '^Likes tea {51}Ann\. June 9$'

before=$(sent)
tmx send-keys -t book Down
await 7 '^│►Evans'
sleep 0.3
move=$(($(sent) - before))
tmx send-keys -t book Right
await 7 '│ ►Frank'
row 6 | grep -q '^│ Clark' || fail "the old pointer was not erased"

before=$(sent)
tmx send-keys -t book NPage
await 6 '^│ Ward +First25 +<555-0125> │  Xu +First26'
sleep 0.3
page=$(($(sent) - before))
await 7 '│ ►Zane '
row 18 | grep -q '^Dr\. Ann Clark' || fail "the page turn removed the detail panel"

# The pointer in the highlight colours (15 on 0: bright white), the entries in the regular ones
# (0 on 7).
tmx capture-pane -p -e -t book | sed -n 7p | grep -q $'\e\\[97m►' || fail "the pointer is not bright white"
tmx capture-pane -p -e -t book | sed -n 7p | grep -q $'\e\\[47mYoung' || fail "entries are not on light grey"

tmx send-keys -t book Enter
await 18 '^First28 Zane$'
tmx send-keys -t book F10
await 24 'Push a key to open book'

echo "browse: a pointer move sent $move bytes, a page turn $page bytes"
[ "$move" -lt 200 ] || fail "a pointer move sent $move bytes: more than the two pointer cells"
echo "browse: ok"
