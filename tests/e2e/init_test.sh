#!/usr/bin/env bash
# kardello-init writes a new book, and refuses to touch a directory that already holds one.
set -euo pipefail
init=$2
libraries=(/usr/lib/*/faketime/libfaketime.so.1)
faketime=${libraries[0]}
[ -e "$faketime" ] || { echo "libfaketime is needed for this test (apt-get install faketime)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Preloaded as it is: see E2E_FAKETIME in lib.sh.
LD_PRELOAD=$faketime FAKETIME='2026-01-05 13:05:00' PATH=/usr/bin:/bin "$init" > said.txt
# The build's commands are not on PATH: the way to start the book is its whole path.
bin=$(dirname "$(realpath "$init")")
grep -Fx "A new book is ready here. Start it with: $bin/kardello" said.txt >/dev/null ||
  { cat said.txt; exit 1; }

printf '"01-05-2026",2,2,"",5,0,0,7,7,1,15,0,5\r\n' > expected.udat
cmp Udat.kdl expected.udat
{ for _ in $(seq 27); do printf ' 0 \r\n'; done; printf ' 1 \r\n 2 \r\n'; } > expected.order
cmp Order.kdl expected.order
[ "$(stat -c %s kdl.kdl)" = 486 ] || { echo "kdl.kdl is not two records"; exit 1; }

before=$(md5sum Udat.kdl Order.kdl kdl.kdl)
if "$init" 2> err.txt; then echo "a second kardello-init succeeded"; exit 1; fi
grep -q 'a book is already here' err.txt || { cat err.txt; exit 1; }
[ "$before" = "$(md5sum Udat.kdl Order.kdl kdl.kdl)" ] || { echo "the book was changed"; exit 1; }

# On PATH, its name is enough.
mkdir onpath && (cd onpath && PATH=$bin:/usr/bin:/bin "$init" > said.txt &&
  grep -Fx "A new book is ready here. Start it with: kardello" said.txt >/dev/null) ||
  { cat onpath/said.txt; exit 1; }

# One file of a book is enough to refuse.
mkdir partial && cd partial && touch Order.kdl
if "$init" 2>/dev/null; then echo "kardello-init wrote over a partial book"; exit 1; fi
[ ! -e Udat.kdl ] || { echo "kardello-init wrote Udat.kdl beside a partial book"; exit 1; }
[ ! -s Order.kdl ] || { echo "kardello-init wrote over Order.kdl"; exit 1; }

# A directory that cannot hold the files: a clear message, a non-zero status, nothing left.
cd "$work" && mkdir gone && cd gone && rmdir ../gone
if "$init" 2> "$work/err.txt"; then echo "kardello-init succeeded in a removed directory"; exit 1; fi
grep -q '^kardello-init: ' "$work/err.txt" || { cat "$work/err.txt"; exit 1; }
echo "init: ok"
