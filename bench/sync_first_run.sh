#!/usr/bin/env bash
# The first sync of a full book with an empty folder: its flushes and renames (strace -c), its time
# beside vdirsyncer's first run of the same 498 cards between two folders (hyperfine), and the peak
# memory of syncs with folders of 60, 2,000 and 20,000 small cards (/usr/bin/time -v).
#   bench/sync_first_run.sh [BUILD_DIR]   (default build; needs kardello-init, -import and -sync)
# A peer or tool that is not installed is skipped, and the script says so.
set -euo pipefail

bin=$(realpath "${1:-build}")
for tool in kardello-init kardello-import kardello-sync; do
  [[ -x $bin/$tool ]] || { echo "no $bin/$tool: build first" >&2; exit 2; }
done
work=$(mktemp -d /tmp/kardello-sync-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
have() { command -v "$1" >/dev/null || { echo "($1 is not installed: $2 skipped)"; return 1; }; }

# 498 names with every field filled, the texts to their widths.
awk 'BEGIN {
  srand(7)
  print "title,first_name,family_name,spouse,po_box,street_no,street,town,province,country," \
        "postal_code,home_area,home_phone,work_area,work_phone,birthday,anniversary,note"
  split("12 15 20 15 6 8 20 20 6 20 11", width)
  for (n = 0; n < 498; n++) {
    row = ""
    for (f = 1; f <= 11; f++) {
      text = sprintf("%c", 65 + int(rand() * 26))
      for (i = 2; i <= width[f]; i++) text = text sprintf("%c", 97 + int(rand() * 26))
      row = row text ","
    }
    note = ""
    for (i = 0; i < 46; i++) note = note sprintf("%c", 97 + int(rand() * 26))
    printf "%s613,555-%04d,819,555-%04d,Jun 1,Jul 2,%s\n", row, n, 9999 - n, note
  }
}' >"$work/names.csv"
mkdir "$work/book"
(cd "$work/book" && "$bin/kardello-init" >/dev/null && "$bin/kardello-import" ../names.csv >/dev/null)

# One first sync: a copy of the book without a sync state, and an empty folder.
fresh="rm -rf $work/run $work/cards && cp -r $work/book $work/run && mkdir $work/cards"
first_sync="cd $work/run && $bin/kardello-sync $work/cards"

# vdirsyncer's first run: the 498 cards the sync wrote, from one folder into an empty other.
bash -c "$fresh && $first_sync" >/dev/null
cp -r "$work/cards" "$work/exported"
cat >"$work/vdirsyncer.conf" <<EOF
[general]
status_path = "$work/vdirsyncer-status/"

[pair bench]
a = "bench_a"
b = "bench_b"
collections = null

[storage bench_a]
type = "filesystem"
path = "$work/vdir-a/"
fileext = ".vcf"

[storage bench_b]
type = "filesystem"
path = "$work/vdir-b/"
fileext = ".vcf"
EOF
trace() { # WHAT PREPARE COMMAND
  echo "-- $1"
  bash -c "$2"
  strace -f -c -e trace=fsync,fdatasync,syncfs,sync,rename,renameat,renameat2 \
    -o "$work/strace" bash -c "$3" >/dev/null 2>&1
  cat "$work/strace"
}
vdir_fresh="rm -rf $work/vdir-a $work/vdir-b $work/vdirsyncer-status &&
            cp -r $work/exported $work/vdir-a && mkdir $work/vdir-b &&
            vdirsyncer -c $work/vdirsyncer.conf discover >/dev/null 2>&1"
vdir_sync="vdirsyncer -c $work/vdirsyncer.conf sync"

echo "== Flushes and renames of the first sync of 498 names (strace -f -c)"
if have strace "the count of flushes"; then
  trace kardello-sync "$fresh" "$first_sync"
  if have vdirsyncer "its count"; then trace vdirsyncer "$vdir_fresh" "$vdir_sync"; fi
fi

echo
echo "== First sync of 498 names (hyperfine)"
runs=(--prepare "$fresh" -n kardello-sync "$first_sync")
if have vdirsyncer "its first run"; then runs+=(--prepare "$vdir_fresh" -n vdirsyncer "$vdir_sync"); fi
if have hyperfine "the timing"; then
  hyperfine --warmup 1 --runs 10 --output null --export-markdown "$work/times.md" "${runs[@]}" \
    >/dev/null
  cat "$work/times.md"
  # What the last runs left: each copied every card.
  for folder in cards vdir-b; do
    [[ ! -d $work/$folder ]] || echo "$folder: $(find "$work/$folder" -name '*.vcf' | wc -l) cards"
  done
fi

echo
echo "== Peak memory of a sync of a new book with a folder of N one-card files (/usr/bin/time -v)"
if [[ -x /usr/bin/time ]]; then
  for cards in 60 2000 20000; do
    rm -rf "$work/small" "$work/mem" && mkdir "$work/small" "$work/mem"
    awk -v cards="$cards" -v dir="$work/small" 'BEGIN {
      for (k = 0; k < cards; k++) {
        uid = sprintf("%08x-4c1e-4e2a-9d3b-%012x", k * 2654435761 % 4294967296, k)
        file = dir "/" uid ".vcf"
        printf "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:%s\r\nFN:Ann Lee %d\r\nN:Lee %d;Ann;;;\r\n" \
               "TEL;TYPE=home:555-%04d\r\nEND:VCARD\r\n", uid, k, k, k % 10000 >file
        close(file)
      }
    }'
    (cd "$work/mem" && "$bin/kardello-init" >/dev/null)
    peak=$(cd "$work/mem" && { /usr/bin/time -v "$bin/kardello-sync" "$work/small" >/dev/null; } 2>&1 |
      awk -F': ' '/Maximum resident set size/ { print $2 }') || true
    echo "$cards cards: $peak KB peak RSS"
  done
else
  echo "(/usr/bin/time is not installed: the peak memory skipped)"
fi
