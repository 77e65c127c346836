#!/usr/bin/env bash
# Makes every file operation of an add, an edit, an import, a goodbye save, a redo, a letter saved
# over an older one and a sync with a folder of cards fail, and separately kills the program at
# each one, on a copy of the demo book; after each trial the book must open with every name
# reachable exactly once and the counts in agreement, the edited name must be whole, the letter
# file must hold the older letter or the new one, and after a sync the next sync must complete it,
# and the one after that change nothing. After a failed add or import the record file must hold
# no record after the counted ones. Every write of the record file's bytes in an add, an edit and
# an import is then torn by a kill, and separately meets a full disk. Last, an add killed at each
# file operation that leaves its journal is moved, and copied with cp -a: the book must open whole
# in its new place, and the folder it was copied from must not change. Each scenario run without a
# fault must also have flushed every file it wrote before any rename makes its save visible.
# With a number of trials, a soak instead: that many kills, each of a random scenario at a random
# file operation.
# Usage: fault_test.sh DRIVER SHIM DEMO_DIR [SOAK_TRIALS]
set -euo pipefail
driver=$1 shim=$2 demo=$3 soak=${4:-0}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A copy of the demo book with an older letter in mine.ltr; for a sync, one already synced with
# its folder book.cards and changed on both sides since.
fresh() {
  rm -rf "$work/book" "$work/book.cards"
  if [[ $1 == sync ]]; then
    cp -r "$work/template/book" "$work/template/book.cards" "$work"/
  else
    mkdir "$work/book" && cp "$demo"/*.kdl "$work/book"/
    # Its own counter: the soak's loop counts on.
    local line
    { printf '"Old letter"\r\n'; for ((line = 2; line <= 20; line++)); do printf '""\r\n'; done; } >"$work/book/mine.ltr"
  fi
}
checker() { # SCENARIO MODE
  if [[ $1 == sync ]]; then
    echo sync-check
  elif [[ $1 == @(add|import) && $2 == @(fail|full) ]]; then
    echo check-tail
  else
    echo check
  fi
}
# The state of a sync names its folder: the template is made where the trials run.
fresh add && "$driver" "$work/book" sync-setup
mkdir "$work/template" && mv "$work/book" "$work/book.cards" "$work/template"/

# Runs the scenario with the fault at file operation $3 in mode $2 (for tear and full, at write $3
# of the record file's bytes), leaving the book in $work/book.
fault() {
  fresh "$1"
  # A killed driver is what this test is about: no word from the shell about it.
  KARDELLO_FAULT_AT=$3 KARDELLO_FAULT_MODE=$2 LD_PRELOAD=$shim \
    "$driver" "$work/book" "$1" >/dev/null 2>&1 &
  wait $! 2>/dev/null || true
}

# Checks the book in $4 (else $work/book) after fault $1 $2 $3.
judge() {
  trials=$((trials + 1))
  if ! result=$("$driver" "${4:-$work/book}" "$(checker "$1" "$2")"); then
    damaged=$((damaged + 1))
    echo "$1, $2 at $3${4:+, in ${4#"$work"/}}: $result"
  fi
}

trial() { fault "$@" && judge "$@"; }

# The first rename that some written file was not flushed before, from a log of the shim. The
# file a rename replaces is not counted: what was written to it goes with it.
unflushed() {
  awk '$1 == "write" { dirty[$2] = 1 }
       $1 == "fsync" { delete dirty[$2] }
       $1 == "rename" { delete dirty[$3]
                        for (f in dirty) { print $2 " renamed before " f " was flushed"; exit } }' "$1"
}

declare -A total writes
for scenario in add edit import goodbye redo letter sync; do
  fresh "$scenario"
  rm -f "$work/log"
  KARDELLO_FAULT_COUNT=$work/count KARDELLO_FAULT_LOG=$work/log LD_PRELOAD=$shim \
    "$driver" "$work/book" "$scenario"
  order=$(unflushed "$work/log")
  [[ -z $order ]] || { echo "$scenario: $order"; exit 1; }
  read -r calls recordWrites <"$work/count"
  total[$scenario]=$calls writes[$scenario]=$recordWrites
  "$driver" "$work/book" "$(checker "$scenario" fail)" >/dev/null || { echo "$scenario without a fault damages the book"; exit 1; }
done

# A sync that only adds a name writes it in place: it too must reach the disk before its count.
fresh add
KARDELLO_FAULT_LOG=$work/log-new-card LD_PRELOAD=$shim "$driver" "$work/book" sync-new-card
order=$(unflushed "$work/log-new-card")
[[ -z $order ]] || { echo "sync of a new card: $order"; exit 1; }

trials=0 damaged=0
if ((soak > 0)); then
  scenarios=(add edit import goodbye sync)
  for ((i = 0; i < soak; i++)); do
    scenario=${scenarios[RANDOM % 5]}
    trial "$scenario" kill $((RANDOM % ${total[$scenario]} + 1))
  done
  echo "soak: $trials random kills during adds, edits, imports, goodbyes and syncs, $damaged damaged books"
  [ "$damaged" -eq 0 ]
  exit
fi
# Runs SCENARIO with the fault at each of its operations 1 to COUNT, in each MODE; the books it
# left, counted by what they were, go to $after.
every_fault() {
  local scenario=$1 count=$2 mode at
  shift 2
  local -a outcomes=()
  for mode in "$@"; do
    for ((at = 1; at <= count; at++)); do
      trial "$scenario" "$mode" "$at"
      outcomes+=("$result")
    done
  done
  after=$(printf '%s\n' "${outcomes[@]}" | sort | uniq -c | tr -s ' \n' ' ')
}
for scenario in add edit import goodbye redo letter sync; do
  every_fault "$scenario" "${total[$scenario]}" fail kill
  echo "$scenario: ${total[$scenario]} file operations, each failed and each killed; books after: $after"
done
for scenario in add edit import; do
  every_fault "$scenario" "${writes[$scenario]}" tear full
  echo "$scenario, writes of the record file's bytes: ${writes[$scenario]}, each torn and each on a" \
    "full disk; books after: $after"
done
pending=0
for ((at = 1; at <= total[add]; at++)); do
  fault add kill "$at"
  [[ -e $work/book/.kardello-commit ]] || continue
  pending=$((pending + 1))
  rm -rf "$work/copy" "$work/moved"
  cp -a "$work/book" "$work/copy"
  before=$(cd "$work/book" && ls -lA --time-style=+ && md5sum ./* ./.[!.]*)
  judge add kill "$at" "$work/copy"
  [[ $before == "$(cd "$work/book" && ls -lA --time-style=+ && md5sum ./* ./.[!.]*)" ]] ||
    { damaged=$((damaged + 1)); echo "add, kill at $at: the copy wrote into the folder it came from"; }
  mv "$work/book" "$work/moved"
  judge add kill "$at" "$work/moved"
done
echo "add: $pending kills left a journal; each book copied and moved, and opened there"
echo "$trials trials, $damaged damaged books"
[ "$damaged" -eq 0 ]
