#!/usr/bin/env bash
# The open book in a real terminal, on the demo book: open at a letter, show a name, move the
# pointer, turn pages, jump to another letter and close the book. A pointer move sends only a few
# bytes to the terminal.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
[[ -n $SOURCE_DIR ]] || e2e_fail "usage: $0 KARDELLO KARDELLO_INIT SOURCE_DIR"
book=$(e2e_dir)
cp "$SOURCE_DIR"/examples/demo/*.kdl "$book"
out="$E2E_TMP/terminal.out"
sent() { stat -c %s "$out"; }
e2e_start "$book"
e2e_wait_for "Push a key to open book"
touch "$out"
e2e_tmux pipe-pane -t k -o "cat >> '$out'"

# C starts at position 10 of the demo book.
e2e_type c
e2e_wait_for "Campbell        Angus     <555-0188>"
e2e_expect_text_at 1 31 " 62 names in use. "
e2e_expect_text_at 5 1 "┌──────────────────────────────────────┬"
e2e_expect_text_at 6 1 "│►Campbell        Angus     <555-0188> │  Clarke          Desmond   <555-0126>│"
e2e_expect_text_at 17 40 "┴──"
e2e_expect_text_at 19 12 " Use the  ARROW  keys to  navigate this page. "
e2e_expect_text_at 25 1 " F2/EDIT  F3/OTHER  F4/Add name  PRINT F5/6/7 Label/List/Total  F10/CLOSE BOOK "
e2e_expect_screen book-at-c

# The panel's layout is its unit test's; here, that Enter shows it.
e2e_keys Right Enter
e2e_wait_for "Mr. Desmond Clarke (Patricia)"
e2e_expect_text_at 18 1 "Mr. Desmond Clarke (Patricia) "
e2e_expect_screen detail-panel

before=$(sent)
e2e_keys Down
e2e_wait_for_text_at 7 42 "►"
sleep 0.3
move=$(($(sent) - before))
e2e_expect_text_at 6 41 "  Clarke"
e2e_expect_screen pointer-down

before=$(sent)
e2e_keys NPage
e2e_wait_for "le Gallais      Niamh     <        >"
sleep 0.3
page=$(($(sent) - before))
e2e_expect_text_at 7 41 " ►MacDonald       Fiona     <555-0155>"
e2e_expect_text_at 18 1 "Mr. Desmond Clarke (Patricia) " # the panel stays over a page turn

# The pointer in the highlight colours (15 on 0), the entries in the regular ones (0 on 7), the
# frame in its own (5 on 0), an erased pointer black on black.
e2e_expect_colours_at 7 42 "97 40"
e2e_expect_colours_at 7 43 "30 47"
e2e_expect_colours_at 7 1 "35 40"
e2e_expect_colours_at 6 42 "30 40"
e2e_expect_screen next-page

e2e_keys Enter
e2e_wait_for "Ms. Fiona MacDonald"
e2e_keys NPage
e2e_wait_for "Ouellette       Lorraine  <555-0119>"
e2e_expect_text_at 7 42 "►Petrenko"
e2e_expect_screen third-page

# A letter draws the whole book again: the pointer on its first name, the help lines back.
e2e_type p
e2e_wait_for "│►Park            Eun-ji    <555-0131>"
e2e_expect_text_at 19 12 " Use the  ARROW  keys to  navigate this page. "
e2e_expect_text_at 7 42 " "
e2e_expect_screen book-at-p

e2e_close_book_and_leave

echo "browse: a pointer move sent $move bytes to the terminal, a page turn $page bytes"
((move < 200)) || e2e_fail "a pointer move sent $move bytes: more than its two cells need"
echo "browse: ok"
