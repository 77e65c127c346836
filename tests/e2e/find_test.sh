#!/usr/bin/env bash
# kardello-find on the demo book: what it prints is the detail panel as the open book shows it,
# read while kardello holds the book open; the words, the telephone, the owner's entry, -C, the
# exit statuses, and a save left unfinished, which it leaves alone.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
[[ -n $SOURCE_DIR ]] || e2e_fail "usage: $0 KARDELLO KARDELLO_INIT SOURCE_DIR"
find=$(dirname "$KARDELLO")/kardello-find
book=$(e2e_demo_book)
out=$E2E_TMP/found.txt err=$E2E_TMP/err.txt

# Runs kardello-find in the directory given first with the other arguments; expects STATUS.
expect_status() {
    local status=$1 dir=$2 got=0
    shift 2
    (cd "$dir" && "$find" "$@") >"$out" 2>"$err" || got=$?
    ((got == status)) || e2e_fail "kardello-find $* ended with $got, not $status: $(cat "$err")"
}

e2e_start "$book"
e2e_wait_for "Push a key to open book"
e2e_type c
e2e_wait_for "Campbell        Angus     <555-0188>"
e2e_keys Enter
e2e_wait_for "Mr. Angus Campbell (Isla)"
before=$(md5sum "$book"/*.kdl)

# The open book's panel, rows 18 to 23 without their trailing blanks, is what it prints.
panel=$(e2e_screen | sed -n '18,23p' | sed 's/ *$//')
expect_status 0 "$book" campbell
[[ $(cat "$out") == "$panel" ]] || e2e_fail "kardello-find campbell printed
$(cat "$out")
and the open book shows
$panel"

# Words in any case and in any field, all of them; a telephone with or without its area code.
expect_status 0 "$book" ANGUS stratford
[[ $(head -n 1 "$out") == "Mr. Angus Campbell (Isla)" ]] || e2e_fail "$(cat "$out")"
for number in 555-0188 "(519) 555-0188" 5195550188; do
    expect_status 0 "$book" --phone "$number"
    [[ $(head -n 1 "$out") == "Mr. Angus Campbell (Isla)" ]] || e2e_fail "--phone $number: $(cat "$out")"
done
expect_status 1 "$book" --phone 613-555-0188
[[ ! -s $out ]] || e2e_fail "a name printed for a number of another area"

# Two names, in the book's order, an empty line between them.
expect_status 0 "$book" macdonald
[[ $(grep -c . "$out") == 12 && $(wc -l <"$out") == 13 ]] || e2e_fail "$(cat "$out")"
[[ $(sed -n '1p;8p' "$out") == $'Ms. Fiona MacDonald\nMr. Ian MacDonald (Sheila)' ]] ||
    e2e_fail "$(cat "$out")"

# The owner's own entry only with --with-owner; the entry that heads the book never.
expect_status 1 "$book" "own entry"
expect_status 0 "$book" --with-owner "own entry"
[[ $(head -n 1 "$out") == "use F2 MY OWN ENTRY" ]] || e2e_fail "$(cat "$out")"
expect_status 1 "$book" --with-owner "heads the book"

# The book from elsewhere with -C; a word is never taken for a directory, even one that is.
mkdir "$E2E_TMP/nash"
expect_status 0 "$E2E_TMP" -C "$book" nash
[[ $(head -n 1 "$out") == "Mr. Wilfred Nash (Dorothy)" ]] || e2e_fail "$(cat "$out")"
expect_status 2 "$E2E_TMP" nash
grep -F "there is no book in $E2E_TMP" "$err" >/dev/null || e2e_fail "$(cat "$err")"

# Nothing to look for, and a wrong number, are usage errors.
expect_status 2 "$book"
expect_status 2 "$book" --phone=none

# The book open in kardello was only read.
[[ $(md5sum "$book"/*.kdl) == "$before" ]] || e2e_fail "kardello-find changed the book"
e2e_expect_text_at 18 1 "Mr. Angus Campbell (Isla)"
e2e_close_book_and_leave

# A save that was interrupted after its journal was whole: any program that opens the book to
# change it would complete it. kardello-find says so and leaves the journal and the new file.
sed 's/"[^"]*"/"01-05-2026"/' "$book/Udat.kdl" >"$book/.Udat.kdl.new"
printf 'kardello commit 2\nUdat.kdl\nend\n' >"$book/.kardello-commit"
pending=$(md5sum "$book"/*.kdl "$book"/.Udat.kdl.new "$book"/.kardello-commit)
expect_status 2 "$book" nash
grep -F "is unfinished" "$err" >/dev/null || e2e_fail "$(cat "$err")"
[[ $(md5sum "$book"/*.kdl "$book"/.Udat.kdl.new "$book"/.kardello-commit) == "$pending" ]] ||
    e2e_fail "kardello-find acted on an unfinished save"
