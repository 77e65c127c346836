#!/usr/bin/env bash
# Every #include "FOLDER/..." in src/ points down: a folder includes its own files and those of
# the folders its row names, nothing else. bash layering_test.sh SRC_DIR
set -euo pipefail

src=${1:?usage: layering_test.sh SRC_DIR}

# What each folder may include besides itself. The commands (src/*.cpp, src/commands/) are on top
# and may include anything. A new folder needs a row before it may include anything of ours.
declare -A may_include=(
    [platform]=""
    [store]="platform"
    [interchange]="platform store"
    [vdir]="platform store interchange"
    [dates]="platform store interchange"
    [kit]="platform store"
    # The screens: the hub (browse) calls the flows, the printouts and the menu; the menu calls
    # the printouts, the displays, the colour settings and the letter writer; the letter writer
    # prints through the printouts' selection and output.
    [editor]="platform store kit"
    [print]="platform store kit"
    [letter]="platform store kit print"
    [other]="platform store kit print letter"
    [browse]="platform store kit editor print other"
    # Start-up, cover, goodbye and the error screen, which call the screens.
    [shell]="platform store kit browse editor print letter other"
)

bad=0
checked=0
while IFS= read -r -d '' file; do
    relative=${file#"$src"/}
    case $relative in
    */*) folder=${relative%%/*} ;;
    *) folder=commands ;; # a command's main
    esac
    [[ $folder == commands ]] && continue
    while IFS= read -r included; do
        checked=$((checked + 1))
        [[ $included == "$folder" ]] && continue
        if [[ ! -v may_include[$folder] ]]; then
            echo "$relative includes $included/, but $folder/ has no row in the table" >&2
            bad=1
        elif [[ " ${may_include[$folder]} " != *" $included "* ]]; then
            echo "$relative includes $included/, which $folder/ may not include" >&2
            bad=1
        fi
    done < <(sed -nE 's@^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)/.*@\1@p' "$file")
done < <(find "$src" -type f \( -name '*.cpp' -o -name '*.hpp' \) -print0)

if ((checked == 0)); then
    echo "no includes found under $src" >&2
    exit 1
fi
exit $bad
