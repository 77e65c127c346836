#!/usr/bin/env bash
# The instructions one import takes, counted by callgrind, which counts the same from run to run
# where a time does not: the vCard and the CSV import of 498 names, every field filled, each into
# a fresh empty book, and the functions of most instructions, callees included; then abook's import
# of the same names, where abook is installed. Run by hand (apt-get install -y valgrind):
#
#     bench/import_instructions.sh [BUILD_DIR (build)] [FUNCTIONS SHOWN (25)]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench_books.sh"
build=$(cd "${1:-$here/../build}" && pwd)
shown=${2:-25}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The book of 498 names, as bench/compare_abook.py makes it, and its export in both formats.
bench_books "$work" "$build"
for format in vcard csv; do
  (cd "$work/book" && "$build/kardello-export" --format=$format -o "$work/names.$format" >/dev/null)
done

for format in vcard csv; do
  rm -rf "$work/import" && cp -r "$work/empty" "$work/import"
  (cd "$work/import" && valgrind --tool=callgrind --callgrind-out-file="$work/$format.out" \
    "$build/kardello-import" "$work/names.$format" >/dev/null 2>"$work/$format.log")
  echo "import of 498 names, $format: $(sed -n 's/.*Collected : //p' "$work/$format.log") instructions"
  callgrind_annotate --inclusive=yes "$work/$format.out" >"$work/$format.txt"
  awk -v shown="$shown" '/ file:function/ { on = 1; next } on && NF && !/^-/ && n++ < shown' \
    "$work/$format.txt"
done

# abook's import of the same names, as bench/compare_abook.py runs it, where abook is installed.
if command -v abook >/dev/null; then
  for format in vcard csv; do
    abook --convert --informat abook --infile "$work/abook" --outformat $format \
      --outfile "$work/abook.$format"
    valgrind --tool=callgrind --callgrind-out-file=/dev/null abook --convert --informat $format \
      --infile "$work/abook.$format" --outformat abook --outfile "$work/abook.$format.out" \
      >/dev/null 2>"$work/abook.$format.log"
    echo "abook --convert of 498 names, $format: $(sed -n 's/.*Collected : //p' "$work/abook.$format.log") instructions"
  done
fi
