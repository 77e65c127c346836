#!/usr/bin/env bash
# What one durable import costs: the CSV import of 498 names, every field filled, into an empty
# book, its flushes counted with strace and its time side by side with peers made as durable:
# abook --convert of the same names with its output file and folder flushed after it (sync -d, a
# process of its own), and sqlite3 .import of the same CSV with PRAGMA synchronous=FULL. A peer
# that is not installed is skipped. Run by hand, not in CI (apt-get install -y abook sqlite3
# hyperfine strace); without hyperfine, a loop of spawns with the median:
#
#     bench/commit_durability.sh [BUILD_DIR (build)] [RUNS (51)]
#
# The work folder is made under $TMPDIR (else /tmp): it must be a disk, as on tmpfs a flush is free.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench_books.sh"
build=$(cd "${1:-$here/../build}" && pwd)
runs=${2:-51}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
have() { command -v "$1" >/dev/null; }
for tool in strace abook sqlite3; do
  have "$tool" || echo "$tool is not installed: skipped (apt-get install -y $tool)"
done
have hyperfine || echo "hyperfine is not installed: timed by a loop instead (apt-get install -y hyperfine)"
echo "work folder: $work on $(df --output=fstype "$work" | tail -n 1)"

# The book of 498 names and abook's of the same people, as bench/compare_abook.py makes them.
bench_books "$work" "$build"
(cd "$work/book" && "$build/kardello-export" --format=csv -o "$work/names.csv")
if have abook; then
  abook --convert --informat abook --infile "$work/abook" --outformat csv --outfile "$work/abook.csv"
fi

# Each case: a name, the command run in $work (a shell line), and what makes its target fresh.
names=() commands=() prepares=()
add() { names+=("$1") commands+=("$2") prepares+=("$3"); }
add kardello "cd import && '$build/kardello-import' ../names.csv >/dev/null" \
  "rm -rf import && cp -r empty import"
if have abook; then
  add "abook, flushed" \
    "abook --convert --informat csv --infile abook.csv --outformat abook --outfile out && sync -d out ." \
    "rm -f out"
fi
if have sqlite3; then
  sql="PRAGMA synchronous=FULL;"$'\n'".mode csv"$'\n'".import names.csv people"
  printf '%s\n' "$sql" >"$work/import.sql"
  add "sqlite3, synchronous=FULL" "sqlite3 names.db <import.sql" "rm -f names.db names.db-journal"
fi

cd "$work"
# The durable case's flushes: every call that puts data on the disk, in the program and its
# children (sync -d included).
if have strace; then
  echo
  printf '%-28s %s\n' "case" "flushes (fsync, fdatasync, syncfs, sync_file_range) per import"
  for i in "${!names[@]}"; do
    eval "${prepares[i]}"
    strace -f -qq -o "$work/trace" -e trace=fsync,fdatasync,syncfs,sync,sync_file_range,msync \
      bash -c "${commands[i]}"
    printf '%-28s %s\n' "${names[i]}" "$(grep -cE '^[0-9]+ +(fsync|fdatasync|syncfs|sync|sync_file_range|msync)\(' "$work/trace")"
  done
fi
# Each case did its work.
eval "${prepares[0]}" && bash -c "${commands[0]}"
imported=$(cd import && "$build/kardello-export" --format=csv | wc -l)
((imported == 499)) || { echo "the import left $((imported - 1)) names, not 498"; exit 1; }

echo
if have hyperfine; then
  args=()
  for i in "${!names[@]}"; do
    args+=(--command-name "${names[i]}" --prepare "${prepares[i]}" "${commands[i]}")
  done
  # Its warning that a command under 5 ms is near its calibration of the shell is said below.
  hyperfine --runs "$runs" --warmup 3 --style basic --export-json "$work/times.json" "${args[@]}" \
    >/dev/null 2>"$work/hyperfine.err" || { cat "$work/hyperfine.err"; exit 1; }
  python3 - "$work/times.json" <<'END'
import json, sys
print("%-28s %12s %12s %12s" % ("case", "median (ms)", "min (ms)", "max (ms)"))
for r in json.load(open(sys.argv[1]))["results"]:
    print("%-28s %12.2f %12.2f %12.2f" % (r["command"], r["median"] * 1e3, r["min"] * 1e3, r["max"] * 1e3))
END
  echo "(hyperfine, $runs runs each after 3 warm-up runs, less its measured start of a shell, which"
  echo "it knows to within about a millisecond; abook's figure includes the start of sync)"
else
  printf '%-28s %12s\n' "case" "median (ms)"
  for i in "${!names[@]}"; do
    times=()
    for ((run = 0; run < runs; run++)); do
      eval "${prepares[i]}"
      start=$(date +%s%N)
      bash -c "${commands[i]}"
      times+=($((($(date +%s%N) - start) / 1000)))
    done
    median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$((runs / 2 + 1))p")
    printf '%-28s %12s\n' "${names[i]}" "$((median / 1000)).$(printf '%03d' $((median % 1000)))"
  done
  echo "($runs runs each, with the start of bash)"
fi
