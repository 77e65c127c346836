#!/usr/bin/env bash
# The letter writer on the demo book: write a letter with merge codes, save it, leave, retrieve it,
# print it for the names of one town, and compare the printer bytes; then close the window while
# a letter is being written and find it in unsaved.ltr, and the letter writer open with it at the
# next start; leave with Q after a mistyped name: status 1 and the letter kept in the same file;
# save it into a folder, which drops unsaved.ltr.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
[[ -n $SOURCE_DIR ]] || e2e_fail "usage: $0 KARDELLO KARDELLO_INIT SOURCE_DIR"
unset KARDELLO_PRINTER
book=$(e2e_demo_book)
printout="$book/printout.txt"

# The letter writer greets the name last shown in the book.
open_letter() {
    e2e_wait_for "Push a key to open book"
    e2e_type c
    e2e_wait_for "Clarke          Desmond   <555-0126>"
    e2e_keys Right Enter
    e2e_wait_for "Mr. Desmond Clarke (Patricia)"
    e2e_keys F3
    e2e_wait_for "This is your MENU"
    e2e_type w
    e2e_wait_for "F1/PRINT"
}


e2e_start "$book"
open_letter
# The cursor line in the regular colours, the cursor in the highlight ones, the others in the
# instruction colours.
e2e_expect_screen letter-greeting

# Merge codes on lines 1 and 2; a long line wraps onto line 3.
e2e_keys C-End
e2e_type "Dear *&"
e2e_keys '\;' # tmux would take a ";" at the end of a word for the end of its command
e2e_keys Down
e2e_type "Coffee soon, **? The harbour in Halifax is lovely at this time of the year"
e2e_wait_for_text_at 5 5 "year "
e2e_expect_screen letter-wrapped

e2e_keys F4
e2e_wait_for "Enter a filename to save, maximum 8 characters, .LTR is added."
e2e_type halifax
e2e_keys Enter
# Once written, the lines are drawn again over the prompt.
e2e_wait_for_text_at 10 5 "$(printf '%70s' '')"
e2e_expect_screen letter-saved
empty_lines=""
for _ in {5..20}; do empty_lines+=$'""\r\n'; done
e2e_expect_bytes "$book/halifax.ltr" '%s' $'"Dear *&;"\r\n"Coffee soon, **? The harbour in Halifax is lovely at this time of the"\r\n"year"\r\n'"$empty_lines"$'"Yours truly;"\r\n'

# Leaving and coming back sets the greeting again; F3 brings back the saved letter.
e2e_keys F10
e2e_wait_for "This is your MENU"
e2e_type w
e2e_wait_for_text_at 3 5 "Dear Desmond;"
e2e_expect_screen letter-reopened
e2e_keys F3
e2e_wait_for "Enter a file to retrieve, maximum 8 characters, .LTR is added."
e2e_type halifax
e2e_keys Enter
e2e_wait_for_text_at 3 5 "Dear *&; "
e2e_expect_screen letter-retrieved

# Print it for the names in Halifax: the printer prompt, then the selection menu. The merged
# second line no longer fits beside the margin, so it starts on a printer line of its own.
e2e_keys F1
e2e_wait_for "or any other key to print Letter."
e2e_keys Enter
e2e_wait_for "Print SELECTION Menu"
e2e_type "T-Halifax"
e2e_keys Enter
# The " To: " line names the record read last: the last name of the book, which is not in Halifax.
e2e_wait_for_text_at 2 1 "   To: Ms. Mei Zhou "
e2e_expect_screen letter-after-print
# The bytes are the unit test's: here they must come through the keys, the file and the clock.
expected=$(cat "$SOURCE_DIR/tests/letter/printouts/demo_halifax.txt" && printf .) # keep its last line end
e2e_expect_bytes "$printout" '%s' "${expected%.}"

# Closing the window while a letter is being written keeps it in unsaved.ltr.
e2e_keys Down Down Down
e2e_type "Not saved yet"
e2e_wait_for "Not saved yet"
kill -HUP "$(e2e_kardello_pid)" # as when the window closes
e2e_expect_exit 129
grep -q '^"Not saved yet"' "$book/unsaved.ltr" || e2e_fail "the letter was not kept: $(ls "$book")"
e2e_expect_said "kardello: your letter is kept in $book/unsaved.ltr"

# At the next start the kept letter is the letter again. A mistyped name at F3 is the error
# screen; Q there ends the program after a failure, and the letter, changed, goes back to the file
# it came from.
e2e_start "$book"
open_letter
e2e_wait_for "Not saved yet"
e2e_keys Down C-End
e2e_type "In a folder"
e2e_keys F3
e2e_wait_for "Enter a file to retrieve"
e2e_type typo
e2e_keys Enter
e2e_wait_for "An ERROR has occured."
e2e_type Q
e2e_expect_exit 1
e2e_expect_said "kardello: the last failure: cannot open $book/typo.ltr"
e2e_expect_said "kardello: your letter is kept in $book/unsaved.ltr"
grep -q '^"In a folder"' "$book/unsaved.ltr" || e2e_fail "unsaved.ltr is not the changed letter"
[[ ! -e $book/unsaved2.ltr ]] || e2e_fail "the letter that came back was kept in a second file"

# Saved (into a folder typed in the file name, one of the book's directory), the letter needs its
# unsaved file no more.
mkdir "$book/sub"
e2e_start "$book"
open_letter
e2e_wait_for "In a folder"
e2e_keys F4
e2e_wait_for "Enter a filename to save"
e2e_type sub/x
e2e_keys Enter
e2e_wait_for_text_at 10 5 "$(printf '%70s' '')"
grep -q '^"In a folder"' "$book/sub/x.ltr" || e2e_fail "sub/x.ltr is not the letter: $(ls -R "$book")"
[[ ! -e $book/unsaved.ltr ]] || e2e_fail "unsaved.ltr stayed after the letter was saved"
kill -HUP "$(e2e_kardello_pid)"
e2e_expect_exit 129
[[ ! -e $book/unsaved.ltr ]] || e2e_fail "a saved letter was kept again"
# .kardello-letters is no temporary file: it names the letters saved into folders.
[[ -z $(find "$book" -name '.*' ! -name .kardello-letters -type f) ]] || e2e_fail "temporary files left: $(ls -aR "$book")"
echo "letter: ok"
