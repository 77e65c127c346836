#!/usr/bin/env bash
# The open book in a real terminal, on the demo book: open at a letter, show a name, move the
# pointer, turn pages, jump to another letter and close the book. A pointer move sends only a few
# bytes to the terminal.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
[[ -n $SOURCE_DIR ]] || e2e_fail "usage: $0 KARDELLO KARDELLO_INIT SOURCE_DIR"
book=$(e2e_demo_book)
out="$E2E_TMP/terminal.out"
sent() { stat -c %s "$out"; }
e2e_start "$book"
e2e_wait_for "Push a key to open book"
touch "$out"
e2e_tmux pipe-pane -t k -o "cat >> '$out'"

# C starts at position 10 of the demo book.
e2e_type c
e2e_wait_for "Campbell        Angus     <555-0188>"
e2e_expect_screen book-at-c

# Enter shows the panel of the name at the pointer.
e2e_keys Right Enter
e2e_wait_for "Mr. Desmond Clarke (Patricia)"
e2e_expect_screen detail-panel

before=$(sent)
e2e_keys Down
e2e_wait_for_text_at 7 42 "►"
sleep 0.3
move=$(($(sent) - before))
e2e_expect_screen pointer-down

before=$(sent)
e2e_keys NPage
e2e_wait_for "le Gallais      Niamh     <        >"
sleep 0.3
page=$(($(sent) - before))
# The pointer keeps its row and the panel stays over a page turn.
e2e_expect_screen next-page

e2e_keys Enter
e2e_wait_for "Ms. Fiona MacDonald"
e2e_keys NPage
e2e_wait_for "Ouellette       Lorraine  <555-0119>"
e2e_expect_screen third-page

# A letter draws the whole book again: the pointer on its first name, the help lines back.
e2e_type p
e2e_wait_for "│►Park            Eun-ji    <555-0131>"
e2e_expect_screen book-at-p

e2e_close_book_and_leave

echo "browse: a pointer move sent $move bytes to the terminal, a page turn $page bytes"
((move < 200)) || e2e_fail "a pointer move sent $move bytes: more than its two cells need"
echo "browse: ok"
