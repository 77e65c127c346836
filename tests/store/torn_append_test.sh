#!/usr/bin/env bash
# A power loss tears the first name an add appends: the fault shim writes half of its record and
# kills the program. An export, which only reads, must leave the torn part; the next start of the
# program must cut it away; and an add after that must leave every name once and nothing after
# the counted records.
# Usage: torn_append_test.sh DRIVER SHIM BIN_DIR DEMO_DIR
set -euo pipefail
driver=$1 shim=$2 bin=$3 demo=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
book=$work/book
size() { stat -c %s "$book/kdl.kdl"; }

mkdir "$book" && cp "$demo"/*.kdl "$book"/
whole=$(size)
# A killed driver is what this test is about: no word from the shell about it.
KARDELLO_FAULT_AT=1 KARDELLO_FAULT_MODE=tear LD_PRELOAD=$shim "$driver" "$book" add >/dev/null 2>&1 &
wait $! 2>/dev/null || true
(($(size) == whole + 243 / 2)) || fail "the torn add left $(size) bytes, not $whole and half a record"

(cd "$book" && "$bin/kardello-export" >/dev/null)
(($(size) == whole + 243 / 2)) || fail "the export changed the record file to $(size) bytes"

# The check opens the book in the program, as far as its first page.
"$driver" "$book" check >/dev/null || fail "the torn book does not open: $("$driver" "$book" check)"
(($(size) == whole)) || fail "the start left $(size) bytes, not the $whole of the counted records"

"$driver" "$book" add
result=$("$driver" "$book" check-tail) || fail "after the next add: $result"
[[ $result == "62 names" ]] || fail "after the next add: $result, not the two names added"
