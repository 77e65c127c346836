#!/usr/bin/env bash
# A letter saved into a folder of the book, over an older letter, killed at each of its file
# operations (the fault shim): the next start must leave no hidden new file beside the letter or
# of its own notes, and the letter file must hold the older letter or the new one.
# Usage: killed_save_test.sh DRIVER SHIM DEMO_DIR
set -euo pipefail
driver=$1 shim=$2 demo=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
book=$work/book

fresh() {
  rm -rf "$book"
  mkdir -p "$book/sub" && cp "$demo"/*.kdl "$book"/
  local line
  { printf '"Old letter"\r\n'; for ((line = 2; line <= 20; line++)); do printf '""\r\n'; done; } >"$book/sub/x.ltr"
}

fresh
KARDELLO_FAULT_COUNT=$work/count LD_PRELOAD=$shim "$driver" "$book" save
read -r calls _ <"$work/count"
grep -qx $'"New letter"\r' "$book/sub/x.ltr" || { echo "the save without a fault did not save"; exit 1; }

bad=0 left=0
for ((at = 1; at <= calls; at++)); do
  fresh
  # A killed driver is what this test is about: no word from the shell about it.
  KARDELLO_FAULT_AT=$at KARDELLO_FAULT_MODE=kill LD_PRELOAD=$shim "$driver" "$book" save >/dev/null 2>&1 &
  wait $! 2>/dev/null || true
  [[ -e $book/sub/.x.ltr.new ]] && left=$((left + 1))
  "$driver" "$book" start
  for stray in "$book/sub/.x.ltr.new" "$book/..kardello-letters.new"; do
    [[ ! -e $stray ]] || { echo "kill at $at: ${stray#"$book"/} survives the start"; bad=1; }
  done
  grep -qx $'"Old letter"\r' "$book/sub/x.ltr" || grep -qx $'"New letter"\r' "$book/sub/x.ltr" ||
    { echo "kill at $at: sub/x.ltr holds neither letter"; bad=1; }
done
echo "$calls file operations, each killed; $left kills left sub/.x.ltr.new for the next start to remove"
((left > 0)) || { echo "no kill left the new file: the test shows nothing"; exit 1; }
exit $bad
