#!/usr/bin/env bash
# The bash completion the build writes for every command, sourced as bash-completion sources it
# and driven as bash drives it: COMP_WORDS and COMP_CWORD set, the function called, COMPREPLY
# read. Every option of a command's --help is offered, and its values and operands complete as
# the command takes them. bash completion_test.sh BUILD_DIR
set -euo pipefail
export LC_ALL=C # the candidates sorted by bytes
build=$(realpath "${1:?usage: $0 BUILD_DIR}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

commands=(kardello kardello-init kardello-export kardello-import kardello-sync kardello-dates
    kardello-find)
for command in "${commands[@]}"; do
    [[ -s $build/completion/$command ]] || fail "no completion written for $command"
    # shellcheck source=/dev/null
    source "$build/completion/$command"
    [[ $(complete -p "$command") == "complete -F _${command//-/_} $command" ]] ||
        fail "$command: $(complete -p "$command")"
done

# The candidates, sorted, one a line, for the words given; the last is the one completed.
candidates() {
    local command=$1 function
    function=$(complete -p "$command")
    function=${function#complete -F }
    function=${function%% *}
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    "$function"
    ((${#COMPREPLY[@]} == 0)) || printf '%s\n' "${COMPREPLY[@]}" | sort
}
expect() {
    local want=$1 got
    shift
    got=$(candidates "$@")
    [[ $got == "$want" ]] || fail "$* gave
$got
and not
$want"
}

# Every long option of --help, and nothing else: those that take a value end in "=".
for command in "${commands[@]}"; do
    want=$("$build/$command" --help | sed -nE 's/^ +(-[A-Za-z], )?--([a-z-]+)(=?).*/--\2\3/p' | sort -u)
    expect "$want" "$command" --
done
expect "--with-owner" kardello-find --w
expect "--phone=" kardello-find --ph

cd "$work"
mkdir books bookshelf 'book with blanks'
touch book.txt
dirs=$'book with blanks\nbooks\nbookshelf'
expect "$dirs" kardello-find -C boo
expect "$dirs" kardello-find --book boo
expect "$dirs" kardello-find --book = boo # --book=boo, split at the "=" as bash does
expect "$dirs" kardello-find --book =     # --book= and nothing after it yet
expect "" kardello-find --phone 55
expect "" kardello-find boo # words of a name: nothing to offer
(
    COMP_WORDBREAKS=${COMP_WORDBREAKS//=/}
    expect $'--book=book with blanks\n--book=books\n--book=bookshelf' kardello-find --book=boo
)
expect "$dirs" kardello boo
expect "$dirs" kardello-dates --days 7 boo
expect "$dirs" kardello-sync --dry-run boo
files=$'book with blanks\nbook.txt\nbooks\nbookshelf'
expect "$files" kardello-import boo
expect "$files" kardello-export -o boo
expect "" kardello-export --format boo
expect "" kardello-init boo
