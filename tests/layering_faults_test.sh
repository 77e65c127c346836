#!/usr/bin/env bash
# The layering test catches what it is there for: each fault below, planted in a copy of src/,
# makes it fail with its own complaint. bash layering_faults_test.sh SRC_DIR
set -euo pipefail
src=$(realpath "${1:?usage: layering_faults_test.sh SRC_DIR}")
check=$(dirname "$(realpath "$0")")/layering_test.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bash "$check" "$src" || { echo "FAIL: the layering test refuses src/ as it is" >&2; exit 1; }

# A fault: a shell command run in the copy, and what the test must then say.
faults=(
    'echo "#include <browse/book_page.hpp>" >>store/book.cpp'
    'store/book.cpp includes browse/, which store/ may not include'
    'echo "#include \"shell/cover.hpp\"" >>commands/open_book.cpp'
    'commands/open_book.cpp includes shell/, which commands/ may not include'
    'echo "#include \"letter/letter_file.hpp\"" >>main.cpp'
    'main.cpp includes letter/, which mains/ may not include'
    'echo "#include \"../browse/book_page.hpp\"" >>print/phone_list.cpp'
    'print/phone_list.cpp includes ../browse/book_page.hpp: a path out of its folder'
    'sed -i "/#include .letter\//d" other/*.cpp other/*.hpp'
    'other/ may include letter/, but nothing of it does'
    'mkdir attic && echo "#include \"store/book.hpp\"" >attic/old.cpp'
    'attic/old.cpp includes store/, but attic/ has no row in the table'
)
for ((i = 0; i < ${#faults[@]}; i += 2)); do
    rm -rf "$work/src"
    cp -r "$src" "$work/src"
    (cd "$work/src" && eval "${faults[i]}")
    if said=$(bash "$check" "$work/src" 2>&1); then
        echo "FAIL: the layering test let through: ${faults[i]}" >&2
        exit 1
    fi
    [[ $said == *"${faults[i + 1]}"* ]] ||
        { echo "FAIL: after ${faults[i]}, it said: $said" >&2; exit 1; }
done
echo "layering faults: all caught"
