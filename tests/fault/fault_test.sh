#!/usr/bin/env bash
# Makes every file operation of an add, an edit, a goodbye save, a redo and a letter saved over an
# older one fail, and separately kills the program at each one, on a copy of the demo book; after
# each trial the book must open with every name reachable exactly once and the counts in
# agreement, and the letter file must hold the older letter or the new one.
# With a number of trials, a soak instead: that many kills, each of a random scenario at a random
# file operation.
# Usage: fault_test.sh DRIVER SHIM DEMO_DIR [SOAK_TRIALS]
set -euo pipefail
driver=$1 shim=$2 demo=$3 soak=${4:-0}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fresh() {
  rm -rf "$work/book" && mkdir "$work/book" && cp "$demo"/*.kdl "$work/book"/
  { printf '"Old letter"\r\n'; for ((i = 2; i <= 20; i++)); do printf '""\r\n'; done; } >"$work/book/mine.ltr"
}

# Runs the scenario with the fault at file operation $3 in mode $2, then checks the book.
trial() {
  fresh
  # A killed driver is what this test is about: no word from the shell about it.
  KARDELLO_FAULT_AT=$3 KARDELLO_FAULT_MODE=$2 LD_PRELOAD=$shim \
    "$driver" "$work/book" "$1" >/dev/null 2>&1 &
  wait $! 2>/dev/null || true
  trials=$((trials + 1))
  if ! result=$("$driver" "$work/book" check); then
    damaged=$((damaged + 1))
    echo "$1, $2 at file operation $3: $result"
  fi
}

declare -A total
for scenario in add edit goodbye redo letter; do
  fresh
  KARDELLO_FAULT_COUNT=$work/count LD_PRELOAD=$shim "$driver" "$work/book" "$scenario"
  total[$scenario]=$(cat "$work/count")
  "$driver" "$work/book" check >/dev/null || { echo "$scenario without a fault damages the book"; exit 1; }
done

trials=0 damaged=0
if ((soak > 0)); then
  scenarios=(add edit goodbye)
  for ((i = 0; i < soak; i++)); do
    scenario=${scenarios[RANDOM % 3]}
    trial "$scenario" kill $((RANDOM % ${total[$scenario]} + 1))
  done
  echo "soak: $trials random kills during adds, edits and goodbyes, $damaged damaged books"
  [ "$damaged" -eq 0 ]
  exit
fi
for scenario in add edit goodbye redo letter; do
  outcomes=()
  for mode in fail kill; do
    for ((at = 1; at <= total[$scenario]; at++)); do
      trial "$scenario" "$mode" "$at"
      outcomes+=("$result")
    done
  done
  echo "$scenario: ${total[$scenario]} file operations, each failed and each killed; books after:" \
    "$(printf '%s\n' "${outcomes[@]}" | sort | uniq -c | tr -s ' \n' ' ')"
done
echo "$trials trials, $damaged damaged books"
[ "$damaged" -eq 0 ]
