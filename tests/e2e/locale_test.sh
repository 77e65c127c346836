#!/usr/bin/env bash
# The screen in locales that are not UTF-8, on the demo book with a name of accented letters:
# the C locale in tmux, and ISO-8859-1 through luit, which stands for a Latin-1 terminal (tmux
# drops what a pane writes that is not UTF-8). The boxes come through the terminal's
# line-drawing set, the letters in the locale's character set or as their nearest ASCII, and in
# the C locale not one byte outside ASCII reaches the terminal.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
[[ -n $SOURCE_DIR ]] || e2e_fail "usage: $0 KARDELLO KARDELLO_INIT SOURCE_DIR"
import=$(dirname "$KARDELLO")/kardello-import
[[ -x $import ]] || e2e_fail "no kardello-import beside $KARDELLO"

book=$(e2e_demo_book)
# On the tests' day, as the program's runs: the golden cover shows the date of last use it writes.
(cd "$book" && LD_PRELOAD=$E2E_FAKETIME FAKETIME=$E2E_TIME "$import" "$SOURCE_DIR/tests/interchange/cards/iphone-3.0.vcf" >/dev/null) ||
    e2e_fail "kardello-import could not add Amélie Côté to the demo book"

# The cover, and the book's page at C with the pointer on Amélie Côté and her details below, as
# the golden cases named after LOCALE show them.
check_screens() {
    local locale=$1
    e2e_wait_for "Push a key to open book"
    e2e_expect_screen "cover-$locale"
    e2e_type c
    e2e_wait_for "Clarke"
    e2e_keys Down Enter
    e2e_wait_for "Saint-Denis"
    e2e_expect_screen "book-$locale"
}

# From the book: a memo typed with letters with marks is kept as the code page has them (é is
# 130, à 133), whatever the locale reads them as; the golden case of the goodbye with it is named
# after LOCALE.
leave_with_memo() {
    local locale=$1
    e2e_keys F10
    e2e_wait_for "Push a key to open book"
    e2e_keys F10
    e2e_wait_for "Enter memo"
    e2e_type "Thé à 5"
    e2e_wait_for "Th"
    e2e_expect_screen "goodbye-memo-$locale"
    e2e_keys Enter
    e2e_expect_exit 0
    grep -qa $'^"01-05-2026",63,63,"Th\x82 \x85 5",' "$book/Udat.kdl" ||
        e2e_fail "the typed memo is not kept as code page letters: $(od -c -N 48 "$book/Udat.kdl")"
}

# The C locale: letters without their marks; every byte ASCII, the boxes shifted out to the
# line-drawing set. A resize sends every cell again, through the pipe.
out="$E2E_TMP/terminal.out"
e2e_start "$book" LANG=C LC_ALL=C
e2e_wait_for "Push a key to open book"
touch "$out"
e2e_tmux pipe-pane -t k -o "cat >> '$out'"
e2e_resize 70 20
e2e_wait_for "Kardello needs 80 x 25; this is 70 x 20. Enlarge it, or press Q to le"
e2e_resize 80 25
check_screens c-locale
leave_with_memo c-locale
sleep 0.3 # what the pipe still holds
[[ -s $out ]] || e2e_fail "nothing came through the pipe"
if LC_ALL=C grep -q $'[\x80-\xff]' "$out"; then
    LC_ALL=C grep -ao $'.[\x80-\xff]\+.' "$out" | sed -n 1,5p | od -c >&2
    e2e_fail "bytes outside ASCII reached the terminal in the C locale"
fi
LC_ALL=C grep -q $'\016' "$out" || e2e_fail "the boxes did not use the line-drawing set"

# ISO-8859-1, generated for the test: the locale's own accented letters. Under luit the
# line-drawing set arrives as the box characters themselves, and the pointer as the plain +
# that luit's line-drawing set has for it. A machine that cannot show this locale skips the rest
# (status 77), rather than passing with its golden screens unchecked.
if ! command -v luit >/dev/null; then
    echo "luit is not installed (apt-get install x11-utils): the ISO-8859-1 screens are not checked"
    exit 77
fi
if ! localedef -i en_US -f ISO-8859-1 "$E2E_TMP/en_US.ISO-8859-1" >/dev/null 2>&1; then
    echo "localedef cannot make en_US.ISO-8859-1 (apt-get install locales): the ISO-8859-1 screens are not checked"
    exit 77
fi
latin1="$E2E_TMP/kardello-latin1"
printf '#!/bin/sh\nexec luit -encoding ISO-8859-1 -- %q "$@"\n' "$KARDELLO" >"$latin1"
chmod +x "$latin1"
KARDELLO=$latin1 e2e_start "$book" LOCPATH="$E2E_TMP" LANG=en_US.ISO-8859-1 LC_ALL= LC_CTYPE=
check_screens latin1
leave_with_memo latin1

echo "locale test passed"
