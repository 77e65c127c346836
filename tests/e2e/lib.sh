# Helpers for the end-to-end tests: the real kardello in a detached tmux session of 80x25 on a
# socket of its own, with the clock pinned by faketime. Source it from a *_test.sh script:
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_init "$@"                    # KARDELLO KARDELLO_INIT [SOURCE_DIR]
#   book=$(e2e_new_book)             # a fresh book made by kardello-init
#   e2e_start "$book"
#   e2e_wait_for "Push a key"
#   e2e_keys F10; e2e_type "memo"; e2e_keys Enter
#   e2e_expect_exit 0
#
# Every failure prints the screen and ends the script with status 1. The tmux server and the
# temporary files are removed on exit.
#
# Screens are compared with golden files: e2e_expect_screen CASE compares the screen with
# golden/SCRIPT/CASE/screen (its text, then its cells' colours as screen_cells writes them) and
# the keys sent since e2e_start with golden/SCRIPT/CASE/keys. With E2E_UPDATE_GOLDEN=1 it writes
# them instead (scripts/test --update-golden), so that a screen changed on purpose is one diff.

set -euo pipefail

E2E_USUAL_TIME='2026-01-05 13:05:00' E2E_USUAL_TERM=tmux-256color
E2E_TIME=${E2E_TIME:-$E2E_USUAL_TIME}
E2E_TERM=${E2E_TERM:-$E2E_USUAL_TERM}
E2E_SENT=''  # the start and the keys since, for the golden cases
E2E_TIMEOUT=${E2E_TIMEOUT:-10}

e2e_fail() {
    echo "FAIL: $*" >&2
    if [[ -n ${E2E_SOCKET:-} ]] && e2e_tmux has-session -t k 2>/dev/null; then
        echo "--- screen:" >&2
        e2e_tmux capture-pane -p -t k >&2 || true
        echo "--- end of screen" >&2
    fi
    exit 1
}

e2e_tmux() { tmux -u -L "$E2E_SOCKET" -f /dev/null "$@"; }

e2e_cleanup() {
    local status=$?
    tmux -L "$E2E_SOCKET" kill-server 2>/dev/null || true
    rm -rf "$E2E_TMP"
    ((status == 0)) || return "$status"
    e2e_golden_unused || exit 1
}

e2e_init() {
    [[ $# -ge 2 ]] || e2e_fail "usage: $0 KARDELLO KARDELLO_INIT [SOURCE_DIR]"
    KARDELLO=$(realpath "$1")
    KARDELLO_INIT=$(realpath "$2")
    SOURCE_DIR=${3:-}
    command -v tmux >/dev/null ||
        e2e_fail "tmux is not installed; the end-to-end tests need it (apt-get install tmux)"
    # libfaketime preloaded as it is, not through the faketime wrapper: the wrapper names a
    # semaphore after its process number, and one left by a wrapper that a test killed makes a
    # later wrapper with the same number fail to start.
    local libraries=(/usr/lib/*/faketime/libfaketime.so.1)
    E2E_FAKETIME=${libraries[0]}
    [[ -e $E2E_FAKETIME ]] ||
        e2e_fail "libfaketime is not installed; the end-to-end tests need it (apt-get install faketime)"
    [[ -x $KARDELLO ]] || e2e_fail "not a program: $KARDELLO"
    [[ -x $KARDELLO_INIT ]] || e2e_fail "not a program: $KARDELLO_INIT"
    unset TMUX # a test started inside tmux must still use only its own server
    E2E_NAME=$(basename "$0" _test.sh)
    E2E_GOLDEN=${SOURCE_DIR:+$SOURCE_DIR/tests/e2e/golden/$E2E_NAME}
    E2E_CASES=()
    E2E_SOCKET="kardello-e2e-$$-$RANDOM"
    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/kardello-e2e.XXXXXX")
    trap e2e_cleanup EXIT
}

# libfaketime keeps a shared memory object and a semaphore named after each process's number,
# and a process a test ends by a signal (a closed window, a kill) leaves them behind: a later
# process of the same number would then fail to start. Removes those whose process is gone.
e2e_clear_stale_faketime() {
    local file pid
    for file in /dev/shm/faketime_shm_* /dev/shm/sem.faketime_sem_*; do
        [[ -e $file ]] || continue
        pid=${file##*_}
        [[ $pid =~ ^[0-9]+$ ]] && ! kill -0 "$pid" 2>/dev/null && rm -f "$file"
    done
    return 0
}

# A new directory under the test's temporary one; prints its path.
e2e_dir() {
    mktemp -d "$E2E_TMP/book.XXXXXX"
}

# A copy of the demo book in a folder of its own (SOURCE_DIR must be set); prints its directory.
e2e_demo_book() {
    local dir
    dir=$(e2e_dir)
    cp "$SOURCE_DIR"/examples/demo/*.kdl "$dir" || e2e_fail "no demo book in $SOURCE_DIR"
    echo "$dir"
}

# A fresh book written by kardello-init on DATE (faketime's format, default 2025-12-24), so that
# its cover shows a last use before E2E_TIME; prints its directory.
e2e_new_book() {
    local date=${1:-'2025-12-24 10:00:00'} dir
    dir=$(e2e_dir)
    e2e_clear_stale_faketime
    (cd "$dir" && LD_PRELOAD=$E2E_FAKETIME FAKETIME=$date "$KARDELLO_INIT" >/dev/null) ||
        e2e_fail "kardello-init could not write a book in $dir"
    echo "$dir"
}

# Adds the names read from standard input to the fresh book DIR (from e2e_new_book) as records
# 3, 4, ..., and writes the order and the counts of the user data file to match. One name a line,
# its fields separated by "|" in the order of the record (title|first name|family name|spouse|
# PO box|street no.|street|town|province|country|postal code|home area|home phone|work area|
# work phone|birthday|anniversary|note; fields left out are empty), the lines already in
# alphabetical order of family and first name.
e2e_add_names() {
    local dir=$1 count=2 bucket initial
    local -a fields starts=() positions=(1 2)
    for ((bucket = 1; bucket <= 27; ++bucket)); do starts[bucket]=0; done
    while IFS='|' read -r -a fields; do
        ((++count))
        printf '%-12.12s%-15.15s%-20.20s%-15.15s%-6.6s%-8.8s%-20.20s%-20.20s%-6.6s%-20.20s%-11.11s%-3.3s%-8.8s%-3.3s%-8.8s%-11.11s%-11.11s%-46.46s' \
            "${fields[@]:0:18}" >>"$dir/kdl.kdl"
        initial=${fields[2]:0:1}
        initial=${initial^^}
        bucket=27
        [[ $initial != [A-Z] ]] || bucket=$(($(printf '%d' "'$initial") - 64))
        ((starts[bucket] != 0)) || starts[bucket]=$count
        positions+=("$count")
    done
    printf ' %d \r\n' "${starts[@]}" "${positions[@]}" >"$dir/Order.kdl"
    sed -i -E "s/^(\"[^\"]*\"),[0-9]+,[0-9]+,/\1,$count,$count,/" "$dir/Udat.kdl"
}

# Starts kardello in DIR as session k, the clock pinned at E2E_TIME. Of the further arguments,
# NAME=VALUE ones go into its environment (the way to give it a KARDELLO_PRINTER: the panes get the
# environment the tmux server started with, not the one of a later command) and the others are
# its own arguments. A KARDELLO_PRINTER of whoever runs the tests never reaches it, so a test
# prints on no real printer by mistake. Its exit status goes to a file (tmux 3.3 does not always
# report a dead pane's status); what it writes on standard error stays in the pane. Ends any
# earlier session first. With E2E_SHELL=1 the pane runs an interactive shell, which has job
# control, and the shell runs kardello through a script (for Ctrl+Z and fg).
e2e_start() {
    local dir=$1 command settings='' args='' arg
    shift
    for arg in "$@"; do
        if [[ $arg =~ ^[A-Z_][A-Z0-9_]*= ]]; then
            printf -v settings '%s %q' "$settings" "$arg"
        else
            printf -v args '%s %q' "$args" "$arg"
        fi
    done
    tmux -L "$E2E_SOCKET" kill-server 2>/dev/null || true
    e2e_clear_stale_faketime
    # A new server on a socket of its own: one started at once on the socket of a server being
    # killed may go down with it.
    E2E_SOCKET="kardello-e2e-$$-$RANDOM"
    E2E_STATUS=$(mktemp -u "$E2E_TMP/status.XXXXXX")
    # faketime freezes the wall clock; the monotonic clock keeps running for the screen's timers.
    printf -v command 'cd %q && env -u KARDELLO_PRINTER TERM=%q LD_PRELOAD=%q FAKETIME=%q FAKETIME_DONT_FAKE_MONOTONIC=1%s %q%s; echo $? >%q' \
        "$dir" "$E2E_TERM" "$E2E_FAKETIME" "$E2E_TIME" "$settings" "$KARDELLO" "$args" "$E2E_STATUS"
    if [[ -n ${E2E_SHELL:-} ]]; then
        # Without line editing, which would change the terminal's modes while it waits.
        e2e_tmux start-server \; set-option -g remain-on-exit on \; \
            new-session -d -s k -x 80 -y 25 "env PS1='$ ' bash --norc --noprofile --noediting -i" ||
            e2e_fail "tmux could not start a session"
        # Through a script, which writes the status: the shell would go on to the next command
        # at a stop.
        e2e_tmux send-keys -t k -l "sh -c ${command@Q}" \; send-keys -t k Enter
    else
        e2e_tmux start-server \; set-option -g remain-on-exit on \; \
            new-session -d -s k -x 80 -y 25 "$command" ||
            e2e_fail "tmux could not start a session"
    fi
    e2e_started "$settings$args"
}

# Begins the record of what the golden cases name: the start, with the terminal type and the
# clock where they are not the usual ones, and the temporary folders without their random part.
e2e_started() {
    local line=start
    [[ $E2E_TERM == "$E2E_USUAL_TERM" ]] || line+=" TERM=$E2E_TERM"
    [[ $E2E_TIME == "$E2E_USUAL_TIME" ]] || printf -v line '%s FAKETIME=%q' "$line" "$E2E_TIME"
    line+=${1//"$E2E_TMP"/'$TMP'}
    while [[ $line =~ (\$TMP/[a-z]+)\.[A-Za-z0-9]{6} ]]; do
        line=${line/"${BASH_REMATCH[0]}"/"${BASH_REMATCH[1]}"}
    done
    E2E_SENT=$line$'\n'
}

# The kardello process of the session: the child of the pane's shell.
e2e_kardello_pid() {
    local pid child deadline=$((SECONDS + E2E_TIMEOUT))
    pid=$(e2e_tmux display-message -p -t k '#{pane_pid}')
    until [[ $(ps -o comm= -p "$pid") == kardello ]]; do
        ((SECONDS < deadline)) || e2e_fail "no kardello process under the pane"
        child=$(pgrep -o -P "$pid") && pid=$child || sleep 0.05
    done
    echo "$pid"
}

# From the open book: closes it, leaves at the cover without a new memo, and checks that the
# program ended well.
e2e_close_book_and_leave() {
    e2e_keys F10
    e2e_wait_for "Push a key to open book"
    e2e_keys F10
    e2e_wait_for "Enter memo"
    e2e_keys Enter
    e2e_expect_exit 0
}

# tmux key names: F1..F10, Enter, Escape, BSpace, PPage, NPage, IC, DC, Home, End, C-End, Up, ...
e2e_keys() {
    E2E_SENT+="keys $*"$'\n'
    e2e_tmux send-keys -t k "$@"
}
# Literal text.
e2e_type() {
    E2E_SENT+="type $1"$'\n'
    e2e_tmux send-keys -t k -l "$1"
}
# The window made COLUMNS x ROWS.
e2e_resize() {
    E2E_SENT+="resize $1 $2"$'\n'
    e2e_tmux resize-window -t k -x "$1" -y "$2"
}

# The screen as text, one line of 80 characters per row.
e2e_screen() {
    local line screen=''
    while IFS= read -r line; do
        e2e_pad line
        screen+=$line$'\n'
    done < <(e2e_tmux capture-pane -p -N -t k)
    printf '%s' "$screen"
}

# The screen as golden files keep it (see screen_cells.cpp).
e2e_screen_cells() {
    e2e_tmux capture-pane -p -e -N -t k | "$E2E_SCREEN_CELLS" || e2e_fail "screen_cells could not read the screen"
}

# The screen matches golden/SCRIPT/CASE, and the keys sent since e2e_start are those that it
# names; waits for the screen up to E2E_TIMEOUT. With E2E_UPDATE_GOLDEN=1, writes both once the
# screen has stopped changing.
e2e_expect_screen() {
    local case=$1 dir expected shown previous='' deadline=$((SECONDS + E2E_TIMEOUT))
    [[ -n $E2E_GOLDEN ]] || e2e_fail "no SOURCE_DIR: the golden screens are not at hand"
    [[ -x ${E2E_SCREEN_CELLS:-} ]] || e2e_fail "E2E_SCREEN_CELLS names no program (the build's screen_cells)"
    [[ " ${E2E_CASES[*]} " != *" $case "* ]] || e2e_fail "golden case $case is checked twice"
    E2E_CASES+=("$case")
    dir=$E2E_GOLDEN/$case
    if [[ ${E2E_UPDATE_GOLDEN:-} == 1 ]]; then
        shown=$(e2e_screen_cells)
        until [[ $shown == "$previous" ]]; do
            ((SECONDS < deadline)) || e2e_fail "the screen did not settle for $case"
            previous=$shown
            sleep 0.2
            shown=$(e2e_screen_cells)
        done
        mkdir -p "$dir"
        printf '%s\n' "$shown" >"$dir/screen"
        printf '%s' "$E2E_SENT" >"$dir/keys"
        return
    fi
    [[ -f $dir/screen && -f $dir/keys ]] ||
        e2e_fail "no golden screen $dir (scripts/test --update-golden writes it)"
    [[ $(<"$dir/keys") == "${E2E_SENT%$'\n'}" ]] ||
        e2e_fail "$case: the keys sent are not those of $dir/keys:"$'\n'"$E2E_SENT(scripts/test --update-golden writes them)"
    expected=$(<"$dir/screen")
    until shown=$(e2e_screen_cells) && [[ $shown == "$expected" ]]; do
        if ((SECONDS >= deadline)); then
            diff -u --label "$dir/screen" --label "the screen" "$dir/screen" <(printf '%s\n' "$shown") >&2 || true
            e2e_fail "$case: the screen is not $dir/screen (if the change is meant, scripts/test --update-golden writes it)"
        fi
        sleep 0.05
    done
}

# At a successful end: every golden case of the script was checked (with E2E_UPDATE_GOLDEN=1, the
# others are removed).
e2e_golden_unused() {
    local dir case
    [[ -n ${E2E_GOLDEN:-} && -d $E2E_GOLDEN ]] || return 0
    for dir in "$E2E_GOLDEN"/*/; do
        [[ -d $dir ]] || continue
        case=$(basename "$dir")
        [[ " ${E2E_CASES[*]} " != *" $case "* ]] || continue
        if [[ ${E2E_UPDATE_GOLDEN:-} == 1 ]]; then
            rm -r "$dir"
        else
            echo "FAIL: golden case $dir is checked by no step of the script" >&2
            return 1
        fi
    done
}

# Waits until TEXT shows anywhere on the screen.
e2e_wait_for() {
    local text=$1 deadline=$((SECONDS + E2E_TIMEOUT))
    until [[ $(e2e_screen) == *"$text"* ]]; do
        ((SECONDS < deadline)) || e2e_fail "waited ${E2E_TIMEOUT}s for \"$text\""
        sleep 0.1
    done
}

# Characters COL..COL+LENGTH-1 of ROW (both 1-based).
e2e_text_at() {
    local row=$1 col=$2 length=$3 line
    local LC_ALL=C.UTF-8 # count characters, not bytes
    line=$(e2e_screen | sed -n "${row}p")
    printf '%s' "${line:col-1:length}"
}

# Pads the line in the variable named to 80 characters: tmux leaves the erased cells at a line's
# end out of its capture, and a user sees them as blanks.
e2e_pad() {
    local -n padded=$1
    local LC_ALL=C.UTF-8
    local missing=$((80 - ${#padded}))
    ((missing <= 0)) || padded+=$(printf '%*s' "$missing" '')
}

e2e_expect_text_at() {
    local row=$1 col=$2 text=$3 shown
    local LC_ALL=C.UTF-8
    shown=$(e2e_text_at "$row" "$col" "${#text}")
    [[ $shown == "$text" ]] ||
        e2e_fail "row $row, column $col: expected \"$text\", the screen shows \"$shown\""
}

# Waits until ROW, COL shows TEXT.
e2e_wait_for_text_at() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    local LC_ALL=C.UTF-8
    until [[ $(e2e_text_at "$1" "$2" "${#3}") == "$3" ]]; do
        ((SECONDS < deadline)) || e2e_expect_text_at "$@"
        sleep 0.05
    done
}

# The colours of the cell at ROW, COL as tmux keeps them: "FG BG" as SGR numbers (30-37 and
# 90-97 foreground, 40-47 background, 39/49 the terminal's default), then any of bold, blink,
# reverse. Worked out from capture-pane -e, which sends only the changes from one cell to the
# next, across lines.
e2e_colours_at() {
    local want_row=$1 want_col=$2
    local LC_ALL=C.UTF-8
    local fg=39 bg=49 bold='' blink='' reverse='' row=0 line rest col params p
    local sgr=$'^\e\\[([0-9;]*)m' other=$'^\e'
    local -a codes
    while IFS= read -r line; do
        ((++row))
        col=0
        rest=$line
        while [[ -n $rest ]]; do
            if [[ $rest =~ $sgr ]]; then
                params=${BASH_REMATCH[1]}
                rest=${rest:${#BASH_REMATCH[0]}}
                IFS=';' read -ra codes <<<"${params:-0}"
                for ((p = 0; p < ${#codes[@]}; ++p)); do
                    case ${codes[p]} in
                    0 | '') fg=39 bg=49 bold='' blink='' reverse='' ;;
                    1) bold=' bold' ;;
                    5) blink=' blink' ;;
                    7) reverse=' reverse' ;;
                    22) bold='' ;;
                    25) blink='' ;;
                    27) reverse='' ;;
                    3[0-7] | 39 | 9[0-7]) fg=${codes[p]} ;;
                    4[0-7] | 49 | 10[0-7]) bg=${codes[p]} ;;
                    38) fg="38;5;${codes[p + 2]}" p=$((p + 2)) ;;
                    48) bg="48;5;${codes[p + 2]}" p=$((p + 2)) ;;
                    esac
                done
                continue
            fi
            if [[ $rest =~ $other ]]; then # some other sequence: not a cell
                rest=${rest:1}
                continue
            fi
            ((++col))
            if ((row == want_row && col == want_col)); then
                echo "$fg $bg$bold$blink$reverse"
                return
            fi
            rest=${rest:1}
        done
        if ((row == want_row)); then # past the end of the line: blanks in the last colours
            echo "$fg $bg$bold$blink$reverse"
            return
        fi
    done < <(e2e_tmux capture-pane -p -e -t k)
    e2e_fail "no row $want_row on the screen"
}

# Whether the cell at ROW, COL has the colours EXPECTED. A blank shows only its background:
# whatever foreground it was written or erased in does not count.
e2e_colours_match() {
    local row=$1 col=$2 expected=$3 shown
    shown=$(e2e_colours_at "$row" "$col")
    if [[ $(e2e_text_at "$row" "$col" 1) == " " && $expected != *reverse* ]]; then
        shown=${shown#* } expected=${expected#* }
        shown=${shown/ bold/} expected=${expected/ bold/}
    fi
    [[ $shown == "$expected" ]]
}

e2e_expect_colours_at() {
    e2e_colours_match "$@" ||
        e2e_fail "row $1, column $2: expected colours \"$3\", the cell has \"$(e2e_colours_at "$1" "$2")\""
}

# F5 on the book in DIR with KARDELLO_PRINTER set to DESTINATION, then Q on the error screen:
# status 1, and the program says that it cannot print to DESTINATION because of CAUSE. With LINE,
# the error screen shows that line of the failure (row 16 from column 5) before Q.
e2e_expect_print_failure() {
    local dir=$1 destination=$2 cause=$3 line=${4:-}
    e2e_start "$dir" KARDELLO_PRINTER="$destination" KARDELLO_PRINTER_TIMEOUT=1
    e2e_wait_for "Push a key to open book"
    e2e_type c
    e2e_wait_for "F2/EDIT"
    e2e_keys F5
    e2e_wait_for " Printer is OFF, OFFLINE, or OUT OF PAPER. "
    [[ -z $line ]] || e2e_expect_text_at 16 5 "$line"
    e2e_keys q
    e2e_expect_exit 1
    e2e_expect_said "kardello: the last failure: cannot print to $destination: $cause"
}

# What the program wrote once it ended (standard error, in the pane's history; a long line wraps
# there) holds TEXT. Waits for it: tmux may read the last output of the pane after the status
# file is there.
e2e_expect_said() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until [[ $(e2e_tmux capture-pane -p -J -S - -t k) == *"$1"* ]]; do
        ((SECONDS < deadline)) || e2e_fail "it did not say \"$1\""
        sleep 0.05
    done
}

# Waits until the program has ended and checks its exit status.
e2e_expect_exit() {
    local expected=$1 deadline=$((SECONDS + E2E_TIMEOUT)) status
    until [[ -s $E2E_STATUS ]]; do
        ((SECONDS < deadline)) || e2e_fail "the program did not end within ${E2E_TIMEOUT}s"
        sleep 0.1
    done
    status=$(<"$E2E_STATUS")
    [[ $status == "$expected" ]] || e2e_fail "the program ended with status $status, expected $expected"
}

# Record N of the book in DIR, as it stands in its record file.
e2e_record() {
    dd if="$1/kdl.kdl" bs=243 skip=$(($2 - 1)) count=1 status=none
}

# FILE holds exactly the bytes that printf FORMAT ARGS... makes.
e2e_expect_bytes() {
    local file=$1
    shift
    [[ -f $file ]] || e2e_fail "$file is missing"
    # shellcheck disable=SC2059 # the format is the caller's
    if ! cmp -s "$file" <(printf "$@"); then
        echo "expected:" >&2
        # shellcheck disable=SC2059
        printf "$@" | od -c >&2
        echo "found:" >&2
        od -c "$file" >&2
        e2e_fail "$file does not hold the expected bytes"
    fi
}
