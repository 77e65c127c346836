#!/usr/bin/env bash
# The command line of every command, and export and import end to end on the demo book, checked
# with independent readers (vobject, Python's csv).
# Usage: commands_test.sh BUILD_DIR SOURCE_DIR PYTHON
set -euo pipefail
build=$(realpath "$1") source=$(realpath "$2") python=$3
kardello=$build/kardello init=$build/kardello-init export=$build/kardello-export import=$build/kardello-import
sync=$build/kardello-sync dates=$build/kardello-dates find=$build/kardello-find
readers=$source/tests/interchange/readers.py
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs a command in the current directory; its status, output and errors go to $status, out, err.
run() {
    status=0
    "$@" >"$work/out" 2>"$work/err" || status=$?
}
expect() { # STATUS TEXT-ON-STDERR (or -)
    [[ $status == "$1" ]] || fail "status $status, expected $1: $(cat "$work/err")"
    [[ $2 == - ]] || grep -qF -- "$2" "$work/err" || fail "stderr lacks \"$2\": $(cat "$work/err")"
}
fingerprint() { (cd "$1" && ls -lA --time-style=+ && md5sum kdl.kdl Order.kdl Udat.kdl); }

cd "$work"
for command in "$kardello" "$init" "$export" "$import" "$sync" "$dates" "$find"; do
    name=$(basename "$command")
    run "$command" --help
    expect 0 -
    grep -q "^Usage: $name" "$work/out" || fail "$name --help: $(cat out)"
    run "$command" --version
    expect 0 -
    grep -qx "$name [0-9.]*" "$work/out" || fail "$name --version: $(cat "$work/out")"
    run "$command" --no-such-option
    expect 2 "Try '$name --help'."
    [[ ! -s $work/out ]] || fail "$name wrote to standard output on a usage error"
    # Every option the help lists (the command's table) heads an entry of the man page.
    "$command" --help | sed -n 's/^      \(--[a-z-]*\).*/\1/p; s/^  \(-[a-zA-Z]\), \(--[a-z-]*\).*/\1 \2/p' >"$work/options"
    [[ -s $work/options ]] || fail "no options in $name --help"
    for option in $(cat "$work/options"); do
        grep -E '^\*-' "$source/docs/man/$name.1.scd" | grep -E -- "\*$option(\*|=)" >/dev/null ||
            fail "$name.1.scd lacks $option"
    done
    # Readable as man shows it in the C locale and in UTF-8: troff warns of a character it cannot
    # show (and drops it from the text).
    for locale in C C.UTF-8; do
        LC_ALL=$locale MANWIDTH=80 man -l "$build/man/$name.1.gz" >/dev/null 2>"$work/warnings"
        [[ ! -s $work/warnings ]] || fail "man $name in $locale: $(head -3 "$work/warnings")"
    done
done
run "$kardello" one two;               expect 2 "one book at a time"
run "$init" somewhere;                 expect 2 "cd there first"
run "$export" --format=xml;            expect 2 "vcard, csv or ics"
run "$export" extra;                   expect 2 "unexpected argument"
run "$import";                         expect 2 "which file?"
run "$import" a.vcf b.vcf;             expect 2 "one file at a time"
run "$sync";                           expect 2 "which folder?"
run "$sync" a b;                       expect 2 "one folder at a time"

# No book at all: a message and how to make one, not the error screen.
mkdir empty && cd empty
run "$kardello";                       expect 1 "there is no book in $work/empty"
grep -q "kardello-init" "$work/err" || fail "no hint of kardello-init: $(cat "$work/err")"
cd "$work"
run "$kardello" empty;                 expect 1 "there is no book in $work/empty"
run "$kardello" "$work/none";          expect 1 "is no directory"
cd empty
run "$export";                         expect 1 "there is no book"
printf 'BEGIN:VCARD\r\nFN:Ann Lee\r\nEND:VCARD\r\n' > ann.vcf
run "$import" ann.vcf;                 expect 1 "there is no book"
run "$sync" .;                         expect 1 "there is no book"
[[ ! -e kdl.kdl ]] || fail "kardello-import wrote a record file where there is no book"

# Out of the demo book and into a new one, as vCards and as CSV.
mkdir "$work/demo" && cp "$source"/examples/demo/*.kdl "$work/demo" && cd "$work/demo"
run "$export" --format=csv -o "$work/demo.csv"
expect 0 -
grep -qx "60 names written to $work/demo.csv" "$work/out" || fail "export -o said: $(cat "$work/out")"
[[ ! -e Sync.kdl ]] || fail "a CSV export made the book's identity"
# The first vCard export gives the book its identity, of which every card's UID is made: the
# same in every export, and the one kardello-sync gives.
run "$export";                         expect 0 -
mv "$work/out" "$work/demo.vcf"
[[ $(sed -n 1p Sync.kdl) == "kardello-sync 2" && $(wc -l <Sync.kdl) == 2 ]] || fail "Sync.kdl: $(cat Sync.kdl)"
identity=$(sed -n 's/^book\t//p' Sync.kdl) demo=$(fingerprint .)
grep -x $'UID:kardello-'"$identity"$'-3\r' "$work/demo.vcf" >/dev/null || fail "no UID of the book's identity"
run "$export";                         expect 0 -
cmp -s "$work/out" "$work/demo.vcf" || fail "a second export differs"
"$python" "$readers" export "$work/demo.vcf" "$work/demo.csv" 4.0
run "$export" --vcard=3.0 -o "$work/demo-3.vcf"
expect 0 -
"$python" "$readers" export "$work/demo-3.vcf" "$work/demo.csv" 3.0
run "$export" --with-owner --format=csv
grep -q '"use F2","MY OWN ENTRY"' "$work/out" || fail "--with-owner left out the owner's entry"
# What a label run would print for an answer of the print selection menu.
for answer in T-Perth b-jun H-613 '*'; do
    run "$export" --format=csv --select="$answer"
    expect 0 -
    "$python" "$readers" selected "$answer" "$work/demo.csv" "$work/out"
done
run "$export" --select=;               expect 2 "1 to 10 characters"
run "$export" --select=T-Carleton-Place; expect 2 "1 to 10 characters"
run "$export" --format=csv --vcard=3.0; expect 2 "not of a CSV table"
run "$export" --vcard=5.0;             expect 2 "4.0, 3.0 or 2.1"
run "$export" -o kdl.kdl;              expect 1 "is a file of the book"
[[ $demo == "$(fingerprint .)" ]] || fail "exporting changed the demo book"

for format in vcf csv; do
    mkdir "$work/new-$format" && cd "$work/new-$format"
    "$init" >/dev/null
    before=$(fingerprint .)
    run "$import" --dry-run "$work/demo.$format"
    expect 0 -
    grep -q "^Dry run: 60 names would be added; the book was not changed.$" "$work/out" || fail "$(cat "$work/out")"
    [[ $before == "$(fingerprint .)" ]] || fail "--dry-run changed the book"
    run "$import" "$work/demo.$format"
    expect 0 -
    grep -q "^60 names added to the book in $PWD.$" "$work/out" || fail "$(cat "$work/out")"
    "$python" "$readers" same-order "$work/demo" .
    # Again: every name is already there.
    run "$import" "$work/demo.$format"
    grep -q "^0 names added to the book in $PWD (60 names already there).$" "$work/out" || fail "$(cat "$work/out")"
done

# Standard input has no name to tell vCards by: its first line does.
mkdir "$work/stdin" && cd "$work/stdin" && "$init" >/dev/null
run "$import" - <"$work/demo.vcf"
expect 0 -
grep -q "^60 names added to the book in $PWD.$" "$work/out" || fail "vCards on standard input: $(cat "$work/out")"

# A card that cannot be read is passed over and told, the others come in, and the status is 1;
# with --strict, or more names than fit, nothing is added: the book untouched byte for byte.
cd "$work/demo"
printf 'BEGIN:VCARD\r\nN:Lee;Ann;;;\r\nEND:VCARD\r\nBEGIN:VCARD\r\nN:Kim;Bo;;;\r\nTEL;HOME 555\r\nEND:VCARD\r\n' > "$work/bad.vcf"
printf 'BEGIN:VCARD\r\nN:Cho;Mi;;;\r\nBEGIN:VCARD\r\nN:Kim;Bo;;;\r\nEND:VCARD\r\n' >> "$work/bad.vcf"
run "$import" --strict "$work/bad.vcf"; expect 1 "bad.vcf, line 6: this is no vCard line (NAME:value)"
grep -q "nothing was added" "$work/err" || fail "$(cat "$work/err")"
run "$import" --dry-run "$work/bad.vcf"; expect 1 -
grep -qx "line 8: this card has no END:VCARD: passed over" "$work/out" &&
    grep -qx "line 4: Kim, Bo: line 6 passed over: this is no vCard line (NAME:value)" "$work/out" &&
    grep -qx "Dry run: 2 names would be added (1 name already there; 1 card that cannot be read passed over); the book was not changed." "$work/out" ||
    fail "$(cat "$work/out")"
{ echo family_name,first_name; for i in $(seq 439); do echo "Name$i,First"; done; } > "$work/many.csv"
run "$import" "$work/many.csv";        expect 1 "holds 439 new names; the book has room for 438"
[[ $demo == "$(fingerprint .)" ]] || fail "a failed import changed the book: $(diff <(echo "$demo") <(fingerprint .))"

# Groups choose the names to add. The rows are a Google Contacts CSV export's, cut to the columns
# that matter: its labels parted by " ::: ", its own groups starred.
mkdir "$work/groups" && cd "$work/groups" && "$init" >/dev/null
cat >"$work/google.csv" <<'EOF'
First Name,Last Name,Labels,Phone 1 - Label,Phone 1 - Value
Ann,Lee,* myContacts ::: Friends,Mobile,+1 613 555 0100
Tom,Baker,* myContacts ::: Golf ::: friends,,
Zoe,Young,* myContacts ::: Family,,
Émile,Côté,* myContacts ::: Frères,,
Bo,Kim,* myContacts,,
EOF
names() {
    "$export" --format=csv | "$python" -c 'import csv, sys
print(*sorted(r["family_name"] + ", " + r["first_name"] for r in csv.DictReader(sys.stdin)), sep="\n")'
}
run "$import" --list-groups "$work/google.csv"
expect 0 -
diff - "$work/out" <<'EOF' || fail "--list-groups"
Family: 1 row, 1 not in the book
Frères: 1 row, 1 not in the book
Friends: 2 rows, 2 not in the book
Golf: 1 row, 1 not in the book
myContacts: 5 rows, 5 not in the book
The book has room for 498 more (500 names in all).
EOF
run "$import" --group FRIENDS --group freres "$work/google.csv"
expect 0 -
grep -qx "3 names added to the book in $PWD (2 names outside the groups chosen left out)." "$work/out" || fail "$(cat "$work/out")"
diff - <(names) <<'EOF' || fail "--group added other names"
Baker, Tom
Côté, Émile
Lee, Ann
EOF
run "$import" --list-groups "$work/google.csv"
grep -qx "Friends: 2 rows, 0 not in the book" "$work/out" && grep -qx "The book has room for 495 more (500 names in all)." "$work/out" ||
    fail "$(cat "$work/out")"
{ echo "First Name,Last Name,Labels"; for i in $(seq 496); do echo "First,Name$i,* myContacts ::: Club"; done; } >"$work/club.csv"
run "$import" "$work/club.csv"
expect 1 "holds 496 new names; the book has room for 495 (500 names in all); choose the groups to add with --group (--list-groups shows them)"
run "$import" --group Club "$work/club.csv"
expect 1 "holds 496 new names of the groups chosen"
cd "$work/demo"

# While kardello holds the book: import refuses it, export and the dry run read it.
run flock -n . "$import" "$work/new-vcf/../demo.csv"
expect 1 "is open in another Kardello"
run flock -n . "$export" --format=csv
cmp -s "$work/out" "$work/demo.csv" || fail "the export of a book in use differs"
run flock -n . "$import" --dry-run "$work/demo.csv"
expect 0 -
mkdir "$work/cards"
run flock -n . "$sync" "$work/cards"
expect 1 "is open in another Kardello"
run flock -n . "$sync" --dry-run "$work/cards"
expect 0 -
grep -q "^Dry run: the sync would leave 60 cards written to the folder; nothing was changed.$" "$work/out" || fail "$(cat "$work/out")"
[[ $demo == "$(fingerprint .)" && ! $(grep folder Sync.kdl) ]] || fail "the book changed while it was in use"
[[ -z $(ls "$work/cards") ]] || fail "a sync refused wrote to the folder"
run "$sync" "$work/none";              expect 1 "is no folder"

# A second folder that links the book's files is the same book; kardello-init refuses beside it.
mkdir "$work/twin" && ln -s "$work"/demo/*.kdl "$work/twin" && cd "$work/twin"
run flock -n "$work/demo" "$import" "$work/demo.csv"
expect 1 "the book in $work/twin (its record file is in $work/demo) is open in another Kardello"
run flock -n "$work/demo" "$sync" "$work/cards"
expect 1 "is open in another Kardello"
mkdir "$work/fresh" && cd "$work/fresh"
run flock -n . "$init";                expect 1 "is open in another Kardello"
[[ -z $(ls -A) ]] || fail "kardello-init wrote beside a program that holds the folder"
[[ $demo == "$(fingerprint "$work/demo")" ]] || fail "the book changed while it was in use"

# A journal planted in a book's folder: every command refuses it, says why, and touches no file.
mkdir "$work/outside" && echo "the user's own" >"$work/outside/x"
mkdir "$work/planted" && cp "$work"/demo/*.kdl "$work/planted" && cd "$work/planted"
echo payload >.x.new
printf 'kardello commit 1\n%s\t%s\nend\n' "$work/outside/x" "$PWD/.x.new" >.kardello-commit
planted=$(fingerprint . && md5sum "$work/outside/x" .x.new .kardello-commit)
run "$import" "$work/demo.csv";        expect 1 "names \"$work/outside/x\", which is no file of the book here"
run "$sync" "$work/cards";             expect 1 "no file was changed"
run "$export";                         expect 1 "no file was changed"
run "$import" --dry-run "$work/demo.csv"; expect 1 "no file was changed"
[[ $planted == "$(fingerprint . && md5sum "$work/outside/x" .x.new .kardello-commit)" ]] ||
    fail "a planted journal changed a file"

# A phone's cards into a new book, with what was changed told.
mkdir "$work/phone" && cd "$work/phone" && "$init" >/dev/null
run "$import" "$source/tests/interchange/cards/android-2.1-quoted-printable.vcf"
expect 0 -
grep -qF 'line 1: Łukasiewicz, Zofia: family_name written as "Lukasiewicz"' "$work/out" || fail "$(cat "$work/out")"
grep -qF 'line 1: Łukasiewicz, Zofia: telephone +48 600 555 010 left out' "$work/out" || fail "$(cat "$work/out")"
grep -q "^2 names added to the book in $PWD (1 value cut; 3 characters the code page lacks written with near ones).$" "$work/out" ||
    fail "$(cat "$work/out")"
run "$export"
grep -q '^N:Lukasiewicz;Zofia;;Pani;' "$work/out" || fail "$(cat "$work/out")"
# A name of another script: the command loads ICU only then, to write it in Latin letters.
mkdir "$work/script" && cd "$work/script" && "$init" >/dev/null
printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nN:\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd\xd0\xbe\xd0\xb2;\xe5\xa4\xaa\xe9\x83\x8e;;;\r\nEND:VCARD\r\n' >"$work/script.vcf"
run "$import" "$work/script.vcf";      expect 0 -
grep -qF 'line 1: Иванов, 太郎: first_name written as "tai lang"' "$work/out" || fail "$(cat "$work/out")"
grep -qF 'line 1: Иванов, 太郎: family_name written as "Ivanov"' "$work/out" || fail "$(cat "$work/out")"
# Names with control codes (a window title, a clear screen): told with ?, never sent as they are.
mkdir "$work/hostile" && cd "$work/hostile" && "$init" >/dev/null
printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nN:Evil\e]0;owned\a;Eve\e[2J;;;\r\nEND:VCARD\r\n' >"$work/hostile.vcf"
for told in 'would add line 1: Evil?]0, owned?' '' 'line 1: Evil?]0, owned?: already in the book'; do
    run "$import" ${told:+--dry-run} "$work/hostile.vcf"
    expect 0 -
    if LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' "$work/out" "$work/err"; then
        fail "import wrote control codes: $(od -c "$work/out" | sed -n 1,10p)"
    fi
    grep -qF -- "$told" "$work/out" || fail "the card is not named with ?: $(cat "$work/out")"
done
# Only a regular file is imported, and not without bound: a FIFO, a folder and a sparse gigabyte
# are refused at once, and the book stays as it was.
mkfifo "$work/fifo.vcf" && mkdir "$work/folder.vcf" && truncate -s 1G "$work/huge.vcf"
before=$(fingerprint .)
for refused in "fifo.vcf is no regular file" "folder.vcf is no regular file" "huge.vcf is larger than 256 MB"; do
    status=0
    timeout 10 "$import" "$work/${refused%% *}" >"$work/out" 2>"$work/err" || status=$?
    expect 1 "$refused"
done
[[ $before == "$(fingerprint .)" ]] || fail "a refused import changed the book"
# The birthdays and anniversaries as a calendar, of the names a print selection chooses.
cd "$work/demo"
run "$export" --format=ics --select T-Halifax
expect 0 -
[[ $(grep -c '^SUMMARY:' "$work/out") -ge 1 && -z $(grep '^SUMMARY:' "$work/out" | grep -v 'Clarke') ]] ||
    fail "the calendar of T-Halifax: $(grep SUMMARY "$work/out")"
run "$export" --format=ics --vcard=3.0;  expect 2 "not of a CSV table or a calendar"

# The coming dates of the demo book, read beside a program that holds it, and the fields that
# read as no date.
cd "$work/demo"
run flock -n . "$dates" --from 2026-12-24 --days 5
expect 0 -
grep -q "^Thu 2026-12-24  .*  birthday     Yates, Winifred  (613) 555-0177$" "$work/out" || fail "$(cat "$work/out")"
grep -q "^Mon 2026-12-28  .*  anniversary  Campbell, Angus  (519) 555-0188$" "$work/out" || fail "$(cat "$work/out")"
[[ $(wc -l <"$work/out") == 2 ]] || fail "not the two dates of those days: $(cat "$work/out")"
run "$dates" --from 2026-02-30 .;      expect 2 "--from takes a day as YYYY-MM-DD"
run "$dates" --days 0;                 expect 2 "--days takes a number of days"
run "$dates" --check;                  expect 0 -
mkdir "$work/dated" && cd "$work/dated" && "$init" >/dev/null
printf 'family_name,first_name,birthday,anniversary\r\nMills,Ann,ask Bob,5 Jan 2001\r\n' >"$work/dated.csv"
"$import" "$work/dated.csv" >/dev/null
run "$dates" --check
expect 1 -
grep -qF 'Mills, Ann: the birthday "ask Bob" reads as no date (record 3)' "$work/out" || fail "$(cat "$work/out")"
run "$dates" --from 2027-01-05 --days 1
grep -q "^Tue 2027-01-05  .*  anniversary  Mills, Ann  26 years$" "$work/out" || fail "$(cat "$work/out")"
echo "commands: ok"
