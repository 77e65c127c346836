# Sourced by the benchmarks of the import. bench_books WORK BUILD makes in WORK the book of 498
# names (book/) and abook's file of the same people (abook), as bench/compare_abook.py makes them,
# and an empty book (empty/) to import into.
bench_books() {
  local work=$1 build=$2
  mkdir "$work/book" "$work/empty"
  python3 - "$(dirname "${BASH_SOURCE[0]}")" "$work" <<'END'
import sys
sys.path.insert(0, sys.argv[1])
import compare_abook
compare_abook.kardello_book(sys.argv[2] + "/book", 498)
compare_abook.abook_book(sys.argv[2] + "/abook", 498)
END
  (cd "$work/empty" && "$build/kardello-init" >/dev/null)
}
