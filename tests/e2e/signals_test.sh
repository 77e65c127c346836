#!/usr/bin/env bash
# What a closed window, a kill, Ctrl+C or Ctrl+Z leaves, one program per book, a private book's
# modes and a terminal that cannot place text, with the real program in tmux.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

open_add_form() {
    e2e_wait_for "Push a key to open book"
    e2e_keys a
    e2e_wait_for "F2/EDIT"
    e2e_keys F4
    e2e_wait_for " F10 is END ADD NAMES "
}

# SIGTERM in the add form: the completed name is filed and counted, the one being typed is not.
book=$(e2e_new_book)
chmod 600 "$book/Udat.kdl" "$book/Order.kdl"
e2e_start "$book"
open_add_form
e2e_keys Enter; e2e_type Carol; e2e_keys Enter; e2e_type Clark
for _ in $(seq 16); do e2e_keys Enter; done
e2e_wait_for_text_at 6 1 "►                 "
e2e_type Mr
kill -TERM "$(e2e_kardello_pid)"
e2e_expect_exit 143
grep -q '^"01-05-2026",3,3,' "$book/Udat.kdl" || e2e_fail "the added name is not counted: $(cat "$book/Udat.kdl")"
[[ $(stat -c %s "$book/kdl.kdl") == $((3 * 243)) ]] || e2e_fail "kdl.kdl does not hold three records"
for file in Udat.kdl Order.kdl; do
    [[ $(stat -c %a "$book/$file") == 600 ]] || e2e_fail "$file lost its mode 600"
done
# The last commit's journal stays, marked done, until the next.
[[ -z $(find "$book" -name '.*' ! -name .kardello-done -type f) ]] || e2e_fail "temporary files left: $(ls -a "$book")"

# SIGINT (Ctrl+C) in the edit form: the fields stored so far are written. The signal goes to the
# program alone: tmux's C-c would end the pane's shell too, before it could tell the status.
e2e_start "$book"
e2e_wait_for "Push a key to open book"
e2e_keys c
e2e_wait_for "Clark"
e2e_keys F2
e2e_wait_for " F10 is END EDIT "
e2e_type Dr; e2e_keys Enter; e2e_type Zed
e2e_wait_for_text_at 6 18 "Zed"
kill -INT "$(e2e_kardello_pid)"
e2e_expect_exit 130
record=$(e2e_record "$book" 3)
[[ ${record:0:20} == "Dr          Carol   " ]] ||
    e2e_fail "the title typed before Ctrl+C was not written"

# SIGHUP on the goodbye screen (the window closed): the memo typed so far is saved.
e2e_start "$book"
e2e_wait_for "Push a key to open book"
e2e_keys F10
e2e_wait_for "Enter memo"
e2e_type "Call Carol"
e2e_wait_for "Call Carol"
kill -HUP "$(e2e_kardello_pid)"
e2e_expect_exit 129
grep -q '"Call Carol"' "$book/Udat.kdl" || e2e_fail "the memo was not saved: $(cat "$book/Udat.kdl")"

# SIGQUIT (Ctrl+\) saves as SIGTERM does.
e2e_start "$book"
e2e_wait_for "Push a key to open book"
e2e_keys F10
e2e_wait_for "Enter memo"
e2e_type "Quit Carol"
e2e_wait_for "Quit Carol"
kill -QUIT "$(e2e_kardello_pid)"
e2e_expect_exit 131
grep -q '"Quit Carol"' "$book/Udat.kdl" || e2e_fail "SIGQUIT lost the memo: $(cat "$book/Udat.kdl")"

# Ctrl+Z in a shell, then fg: while the program is stopped the terminal is the shell's again (out
# of the alternate screen, the cursor shown), and once it goes on the whole screen is drawn again,
# as it was. Started through a script, whose stop gives the shell the terminal back before ours.
shown_state() {
    e2e_tmux display-message -p -t k 'alternate=#{alternate_on} cursor=#{cursor_flag}'
}
wait_for_shown_state() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until [[ $(shown_state) == "$1" ]]; do
        ((SECONDS < deadline)) || e2e_fail "$2: $(shown_state)"
        sleep 0.05
    done
}
E2E_SHELL=1 e2e_start "$book"
e2e_wait_for "Push a key to open book"
e2e_keys c
e2e_wait_for "Clark"
pid=$(e2e_kardello_pid)
# The screen once it has stopped changing: the page is drawn in more than one flush.
shown=''
until [[ $shown == "${previous:-}" && -n $shown ]]; do
    previous=$shown
    sleep 0.2
    shown=$(e2e_screen_cells)
done
[[ $(shown_state) == "alternate=1 cursor=0" ]] || e2e_fail "not set up: $(shown_state)"
e2e_keys C-z
deadline=$((SECONDS + E2E_TIMEOUT))
until [[ $(ps -o stat= -p "$pid") == T* ]]; do
    ((SECONDS < deadline)) || e2e_fail "Ctrl+Z did not stop kardello"
    sleep 0.05
done
wait_for_shown_state "alternate=0 cursor=1" "the terminal is not given back while stopped"
e2e_type fg
e2e_keys Enter
deadline=$((SECONDS + E2E_TIMEOUT))
until [[ $(e2e_screen_cells) == "$shown" ]]; do
    ((SECONDS < deadline)) || e2e_fail "the screen is not drawn again after fg"
    sleep 0.1
done
[[ $(shown_state) == "alternate=1 cursor=0" ]] || e2e_fail "not set up again: $(shown_state)"
e2e_close_book_and_leave

# One program per book: a second kardello and kardello-init refuse, naming the directory and the
# process, and touch nothing.
e2e_start "$book"
e2e_wait_for "Push a key to open book"
first=$(e2e_kardello_pid)
before=$(cat "$book"/*.kdl | md5sum)
for program in "$KARDELLO" "$KARDELLO_INIT"; do
    status=0
    message=$(cd "$book" && "$program" 2>&1 </dev/null) || status=$?
    [[ $status == 1 ]] || e2e_fail "$(basename "$program") beside a running kardello ended with $status"
    [[ $message == *"$book"*"(process $first)"* ]] || e2e_fail "unclear refusal: $message"
done
[[ $(cat "$book"/*.kdl | md5sum) == "$before" ]] || e2e_fail "a refused program changed the book"
e2e_keys F10
e2e_wait_for "Enter memo"
e2e_keys Enter
e2e_expect_exit 0

# A terminal without cursor addressing gets a message, not a screen on one line.
E2E_TERM=dumb e2e_start "$book"
e2e_expect_exit 1
e2e_expect_said 'the terminal type "dumb" cannot place text'
echo "signals: ok"
