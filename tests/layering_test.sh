#!/usr/bin/env bash
# Every #include of ours in src/, quoted or angled, points down: a folder includes its own files
# and those of the folders its row names, nothing else; and every row names only folders it does
# include, so the table stays the plan of the house. bash layering_test.sh SRC_DIR
set -euo pipefail

src=${1:?usage: layering_test.sh SRC_DIR}

# What each folder may include besides itself; "mains" are the commands' mains, src/*.cpp. A new
# folder needs a row before it may include anything of ours.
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
    [other]="store kit print letter"
    [browse]="platform store kit editor print other"
    # Start-up, cover, goodbye and the error screen, which call the screens.
    [shell]="platform store kit browse letter"
    # What the commands share: the export chooses its names as the print menu does.
    [commands]="platform store interchange vdir dates print"
    [mains]="platform store interchange vdir dates shell commands"
)

# Our folders: an include whose first part is one of them is ours (<sys/...> and <unicode/...>
# are not).
declare -A ours=()
for dir in "$src"/*/; do
    dir=${dir%/}
    ours[${dir##*/}]=1
done

bad=0
declare -A used=()
while IFS= read -r -d '' file; do
    relative=${file#"$src"/}
    case $relative in
    */*) folder=${relative%%/*} ;;
    *) folder=mains ;;
    esac
    while IFS= read -r included; do
        if [[ $included == *..* ]]; then
            echo "$relative includes $included: a path out of its folder hides where it points" >&2
            bad=1
            continue
        fi
        [[ $included == */* ]] || continue # beside the file itself, or a system header
        included=${included%%/*}
        [[ -v ours[$included] && $included != "$folder" ]] || continue
        if [[ ! -v may_include[$folder] ]]; then
            echo "$relative includes $included/, but $folder/ has no row in the table" >&2
            bad=1
        elif [[ " ${may_include[$folder]} " != *" $included "* ]]; then
            echo "$relative includes $included/, which $folder/ may not include" >&2
            bad=1
        else
            used[$folder/$included]=1
        fi
    done < <(sed -nE 's@^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]+)[">].*@\1@p' "$file")
done < <(find "$src" -type f \( -name '*.cpp' -o -name '*.hpp' \) -print0)

for folder in "${!may_include[@]}"; do
    for included in ${may_include[$folder]}; do
        if [[ ! -v used[$folder/$included] ]]; then
            echo "$folder/ may include $included/, but nothing of it does: take it off its row" >&2
            bad=1
        fi
    done
done
exit $bad
