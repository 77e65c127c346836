#!/usr/bin/env bash
# The demo book to a CardDAV server and back with the real engine: a private Radicale (and, where
# it is installed, a Xandikos) on a free port of 127.0.0.1 (its own configuration and storage, no
# authentication), and vdirsyncer with its own configuration and status folder, syncing the folder
# of kardello-sync with an address book on that server. Export the book into the folder, sync up,
# change one card and add one on the server with curl, sync down, run kardello-sync: the name
# changed in place, the new one filed, everything else byte for byte as it was. Then once more with
# no change: nothing moves anywhere. A phone's 3.0 card with a middle name, a long international
# number, a work address and a photo comes down, its note changes in the book, and it goes up: the
# server's card still has all of it. A card deleted on the server: told, its name kept, and
# nothing sent back. And new cards of several groups: only those of the groups chosen come in.
# Usage: carddav_sync_test.sh KARDELLO KARDELLO_INIT SOURCE_DIR (exit 77: radicale or vdirsyncer
# cannot run here)
set -euo pipefail
build=$(dirname "$(realpath "$1")") source=$(realpath "$3")
sync=$build/kardello-sync export=$build/kardello-export
source "$(dirname "$0")/dav_lib.sh"
top=$dav_top

dav() { curl -sS --fail -u ann:x "$@"; }
# The names of the cards of the address book on the server.
server_items() {
    dav -X PROPFIND -H 'Depth: 1' -H 'Content-Type: application/xml' "$url" --data \
        '<?xml version="1.0"?><propfind xmlns="DAV:"><prop><getetag/></prop></propfind>' |
        grep -oE 'href>[^<]*\.vcf<' | sed 's|.*/||; s|<$||' | sort
}
start_radicale() { dav_start_radicale addressbook book; }
start_xandikos() {
    # --defaults makes the address book /user/contacts/addressbook/.
    xandikos -d "$work/storage" -l 127.0.0.1 -p "$port" --defaults >"$work/server.log" 2>&1 &
    server_pid=$! url=http://127.0.0.1:$port/user/contacts/addressbook/
    dav_wait_for_server
}

# The whole road with one server, in a folder of its own (the body is not indented).
check_with() {
server=$1 work=$top/$1
mkdir "$work"
export HOME=$work/home
mkdir "$HOME"
dav_free_port
"start_$server"

cards=$work/cards book=$work/book
mkdir "$cards" "$work/status" "$book"
cat >"$work/vdirsyncer.conf" <<EOF
[general]
status_path = "$work/status/"

[pair book]
a = "book_folder"
b = "book_server"
collections = null

[storage book_folder]
type = "filesystem"
path = "$cards/"
fileext = ".vcf"

[storage book_server]
type = "carddav"
url = "$url"
username = "ann"
password = "x"
EOF
# vdirsyncer's output of a sync: what it copied or deleted, one line each.
vsync() {
    vdirsyncer -c "$work/vdirsyncer.conf" sync >"$work/vsync.log" 2>&1 || { cat "$work/vsync.log" >&2; fail "vdirsyncer sync"; }
    grep -E "Copying|Deleting" "$work/vsync.log" || true
}
vdirsyncer -c "$work/vdirsyncer.conf" discover >"$work/discover.log" 2>&1 || { cat "$work/discover.log" >&2; fail "vdirsyncer discover"; }

# Record N of a record file, as bytes in hexadecimal.
record() { od -An -v -tx1 -j $((($2 - 1) * 243)) -N 243 "$1" | tr -d ' \n'; }
# Every file of the book, the folder and the server's storage, with its checksum.
everything() { (cd "$work" && find book cards storage -type f -not -path '*/.Radicale.cache/*' -not -name .Radicale.lock | sort | xargs md5sum); }

# 1. The demo book into the folder.
cp "$source"/examples/demo/*.kdl "$book"
cd "$book"
"$sync" "$cards" >"$work/out" || fail "the first kardello-sync: $(cat "$work/out")"
grep -qx "The book in $book and the folder $cards agree: 60 cards written to the folder." "$work/out" ||
    fail "the first kardello-sync said: $(cat "$work/out")"
cmp -s "$source/examples/demo/kdl.kdl" kdl.kdl && cmp -s "$source/examples/demo/Order.kdl" Order.kdl &&
    cmp -s "$source/examples/demo/Udat.kdl" Udat.kdl || fail "exporting changed the book"
cp kdl.kdl "$work/kdl.before"

# 2. Up to the server.
[[ $(vsync | grep -c "uploading") == 60 ]] || fail "vdirsyncer did not upload 60 cards: $(cat "$work/vsync.log")"
[[ $(server_items | wc -l) == 60 ]] || fail "the server lacks cards: $(server_items)"

# 3. On the server, as a phone would: Ian MacDonald (record 10) gets a new number, Grace Keller comes.
id=$(sed -n 's/^book\t//p' Sync.kdl)
ian=kardello-$id-10
dav "$url$ian.vcf" >"$work/ian.vcf"
grep -q '^N:MacDonald;Ian;' "$work/ian.vcf" || fail "record 10 is not Ian MacDonald: $(cat "$work/ian.vcf")"
sed -i 's/(613) 555-0149/(613) 555-0199/' "$work/ian.vcf"
grep -q '555-0199' "$work/ian.vcf" || fail "Ian's card has no number to change"
dav -X PUT -H 'Content-Type: text/vcard' --data-binary @"$work/ian.vcf" "$url$ian.vcf" || fail "PUT of Ian's card"
printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nUID:phone-made-1\r\nFN:Grace Keller\r\nN:Keller;Grace;;;\r\nTEL;TYPE=CELL:+1 613 555 0177\r\nEMAIL:grace@example.org\r\nEND:VCARD\r\n' >"$work/grace.vcf"
dav -X PUT -H 'Content-Type: text/vcard' --data-binary @"$work/grace.vcf" "${url}phone-made-1.vcf" || fail "PUT of a new card"

# 4. Down into the folder.
down=$(vsync)
grep -q "updating) item $ian to book_folder" <<<"$down" && grep -q "uploading) item phone-made-1 to book_folder" <<<"$down" &&
    [[ $(wc -l <<<"$down") == 2 ]] || fail "vdirsyncer brought down: $down"
folder_before=$(cd "$cards" && md5sum ./*.vcf)

# 5. Into the book.
"$sync" "$cards" >"$work/out" || fail "kardello-sync: $(cat "$work/out")"
grep -qx "MacDonald, Ian: its card changed: the name changes in the book" "$work/out" &&
    grep -qx "Keller, Grace (phone-made-1.vcf): new in the folder: added to the book" "$work/out" &&
    grep -qx "The book in $book and the folder $cards agree: 1 name changed in the book, 1 name added to the book." "$work/out" ||
    fail "kardello-sync said: $(cat "$work/out")"
[[ $(stat -c %s kdl.kdl) == $((63 * 243)) ]] || fail "the record file is not 63 records long"
for ((n = 1; n <= 62; n++)); do
    ((n == 10)) && continue
    [[ $(record kdl.kdl $n) == $(record "$work/kdl.before" $n) ]] || fail "record $n changed"
done
# Record 10 in place, only its home telephone (bytes 156 to 163) changed.
before=$(record "$work/kdl.before" 10) after=$(record kdl.kdl 10)
[[ ${after:0:312} == "${before:0:312}" && ${after:328} == "${before:328}" ]] || fail "more than Ian's number changed"
[[ $(dd if=kdl.kdl bs=1 skip=$((9 * 243 + 156)) count=8 status=none) == "555-0199" ]] || fail "Ian's number is not 555-0199"
[[ $(dd if=kdl.kdl bs=1 skip=$((62 * 243)) count=47 status=none) == "$(printf '%-12s%-15s%-20s' '' Grace Keller)" ]] ||
    fail "record 63 is not Grace Keller: $(dd if=kdl.kdl bs=1 skip=$((62 * 243)) count=47 status=none)"
[[ $(dd if=kdl.kdl bs=1 skip=$((62 * 243 + 153)) count=11 status=none) == "613555-0177" ]] ||
    fail "Grace's telephone: $(dd if=kdl.kdl bs=1 skip=$((62 * 243 + 153)) count=11 status=none)"
[[ $(head -c 30 Udat.kdl) == *'",63,63,'* ]] || fail "the count is not 63: $(cat Udat.kdl)"
# Filed in its place: Keller between the names before and after it.
"$export" --format=csv >"$work/book.csv" || fail "the book does not open"
python3 - "$work/book.csv" <<'EOF' || fail "Grace Keller is not filed in alphabetical order"
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1], encoding="utf-8")))
key = lambda r: (r["family_name"].ljust(20) + r["first_name"].ljust(15)).translate(
    str.maketrans("abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
at = [r["family_name"] for r in rows].index("Keller")
assert len(rows) == 61 and 0 < at < 60, (len(rows), at)
assert key(rows[at - 1]) <= key(rows[at]) < key(rows[at + 1]), (rows[at - 1], rows[at + 1])
EOF
[[ $(cd "$cards" && md5sum ./*.vcf) == "$folder_before" ]] || fail "kardello-sync wrote to the folder"

# 6. Once more, with no change at all: nothing moves.
snapshot=$(everything)
[[ -z $(vsync) ]] || fail "vdirsyncer moved cards: $(cat "$work/vsync.log")"
"$sync" "$cards" >"$work/out" || fail "kardello-sync: $(cat "$work/out")"
grep -qx "The book in $book and the folder $cards agree: nothing changed." "$work/out" || fail "the second run said: $(cat "$work/out")"
[[ -z $(vsync) ]] || fail "vdirsyncer moved cards: $(cat "$work/vsync.log")"
[[ $(everything) == "$snapshot" ]] || fail "something moved: $(diff <(echo "$snapshot") <(everything))"

# 7. A card made on a phone: version 3.0, a middle name, a number too long for the book, a work
# address, a photo. It comes into the book; its note is changed there, and it goes up: the server's
# card keeps all of it, and has the new note.
printf '%s\r\n' 'BEGIN:VCARD' 'VERSION:3.0' 'PRODID:-//Apple Inc.//iPhone OS 17.2//EN' 'UID:phone-made-2' \
    'N:Brüning;Michael;Johannes;Dr.;' 'FN:Dr. Michael Johannes Brüning' \
    'item1.TEL;type=CELL;type=VOICE;type=pref:+49 731 1754 6691' 'item1.X-ABLabel:_$!<Mobile>!$_' \
    'ADR;type=WORK:;;Frauenstraße 128;Ulm;;89073;Deutschland' \
    'PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQAASABIAAD/4QBMRXhpZgAATU0AKgAAAAgAAYdpAAQAAAAB' \
    'END:VCARD' >"$work/michael.vcf"
dav -X PUT -H 'Content-Type: text/vcard' --data-binary @"$work/michael.vcf" "${url}phone-made-2.vcf" ||
    fail "PUT of the phone's card"
grep -q "uploading) item phone-made-2 to book_folder" <<<"$(vsync)" || fail "vdirsyncer brought down: $(cat "$work/vsync.log")"
"$sync" "$cards" >"$work/out" || fail "kardello-sync: $(cat "$work/out")"
grep -qx "Brüning, Michael (phone-made-2.vcf): new in the folder: added to the book" "$work/out" ||
    fail "kardello-sync said: $(cat "$work/out")"
[[ $(dd if=kdl.kdl bs=1 skip=$((63 * 243)) count=47 status=none) == "$(printf '%-12s%-15s%-20s' Dr. Michael $'Br\x81ning')" ]] ||
    fail "record 64 is not Michael Brüning"
printf '%-46s' "Moved to Neu-Ulm" | dd of=kdl.kdl bs=1 seek=$((63 * 243 + 197)) conv=notrunc status=none
"$sync" "$cards" >"$work/out" || fail "kardello-sync: $(cat "$work/out")"
grep -qx "Brüning, Michael: note written to its card phone-made-2.vcf" "$work/out" &&
    grep -q "agree: 1 card written to the folder.$" "$work/out" || fail "kardello-sync said: $(cat "$work/out")"
grep -q "updating) item phone-made-2 to book_server" <<<"$(vsync)" || fail "vdirsyncer sent up: $(cat "$work/vsync.log")"
# The server's card, its folded lines joined; a server may write the types as one list.
dav "${url}phone-made-2.vcf" | tr -d '\r' | sed ':a;N;$!ba;s/\n //g' >"$work/server-michael.vcf"
for kept in 'VERSION:3\.0' 'N:Brüning;Michael;Johannes;Dr\.;' 'FN:Dr\. Michael Johannes Brüning' \
    'item1\.TEL;TYPE=CELL[;,].*:\+49 731 1754 6691' 'ADR;TYPE=WORK:;;Frauenstraße 128;Ulm;;89073;Deutschland' \
    'PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQAASABIAAD/4QBMRXhpZgAATU0AKgAAAAgAAYdpAAQAAAAB' \
    'NOTE:Moved to Neu-Ulm'; do
    grep -qixE -- "$kept" "$work/server-michael.vcf" || fail "the server's card lacks $kept: $(cat "$work/server-michael.vcf")"
done
[[ -z $(vsync) ]] || fail "vdirsyncer moved cards: $(cat "$work/vsync.log")"

# A card deleted on the server: its name stays in the book, and its card is not sent back.
dav -o /dev/null -X DELETE "$url$ian.vcf" || fail "DELETE of Ian's card"
grep -q "Deleting item $ian from book_folder" <<<"$(vsync)" || fail "vdirsyncer did not delete: $(cat "$work/vsync.log")"
"$sync" "$cards" >"$work/out" || fail "kardello-sync: $(cat "$work/out")"
grep -qx "MacDonald, Ian: its card was deleted from the folder: the name stays in the book, and its card comes back when the name changes" "$work/out" ||
    fail "kardello-sync said: $(cat "$work/out")"
[[ -z $(vsync) && -z $(server_items | grep -x "$ian.vcf") && $(record kdl.kdl 10) == "$after" ]] ||
    fail "the deletion did not hold"
# 8. One group of the server's: the new cards of a Nextcloud-like client (CATEGORIES) and of an
# iPhone (a group card of Apple's, holding a card of a plain UID) come down; only the groups chosen
# come into the book, the choice is kept for the next run, and nothing goes back up.
put_card() { # UID LINE...
    local uid=$1
    shift
    printf '%s\r\n' BEGIN:VCARD VERSION:3.0 "UID:$uid" "$@" END:VCARD >"$work/$uid.vcf"
    dav -X PUT -H 'Content-Type: text/vcard' --data-binary @"$work/$uid.vcf" "$url$uid.vcf" || fail "PUT of $uid"
}
put_card choir-1 'PRODID:-//Sabre//Sabre VObject 4.5.4//EN' 'FN:Ruth Okoye' 'N:Okoye;Ruth;;;' 'CATEGORIES:Choir,Friends'
put_card choir-2 'PRODID:-//Sabre//Sabre VObject 4.5.4//EN' 'FN:Sven Lindqvist' 'N:Lindqvist;Sven;;;' 'CATEGORIES:CHOIR'
put_card golf-1 'PRODID:-//Sabre//Sabre VObject 4.5.4//EN' 'FN:Petra Novak' 'N:Novak;Petra;;;' 'CATEGORIES:Golf'
put_card 6B29FC40-CA47-1067-B31D-00DD010662DA 'PRODID:-//Apple Inc.//iPhone OS 17.2//EN' 'N:Haddad;Samir;;;' 'FN:Samir Haddad'
put_card group-family 'PRODID:-//Apple Inc.//iPhone OS 17.2//EN' 'N:Family' 'FN:Family' 'X-ADDRESSBOOKSERVER-KIND:group' \
    'X-ADDRESSBOOKSERVER-MEMBER:urn:uuid:6b29fc40-ca47-1067-b31d-00dd010662da'
[[ $(vsync | grep -c "uploading) item .* to book_folder") == 5 ]] || fail "vdirsyncer brought down: $(cat "$work/vsync.log")"
"$sync" --list-groups "$cards" >"$work/out" || fail "kardello-sync --list-groups: $(cat "$work/out")"
diff - "$work/out" <<'EOF' || fail "kardello-sync --list-groups"
Choir: 2 cards, 2 not in the book
Family: 1 card, 1 not in the book
Friends: 1 card, 1 not in the book
Golf: 1 card, 1 not in the book
The book has room for 436 more (500 names in all).
EOF
"$sync" --group choir --group FAMILY "$cards" >"$work/out" || fail "kardello-sync --group: $(cat "$work/out")"
diff - "$work/out" <<EOF || fail "kardello-sync --group"
Haddad, Samir (6B29FC40-CA47-1067-B31D-00DD010662DA.vcf): new in the folder: added to the book
Okoye, Ruth (choir-1.vcf): new in the folder: added to the book
Okoye, Ruth (choir-1.vcf): categories Choir,Friends left out
Lindqvist, Sven (choir-2.vcf): new in the folder: added to the book
Lindqvist, Sven (choir-2.vcf): categories CHOIR left out
The book in $book and the folder $cards agree: 3 names added to the book; 1 new card outside the groups chosen left in the folder.
EOF
"$export" --format=csv >"$work/book.csv" || fail "the book does not open"
for name in Haddad,Samir Okoye,Ruth Lindqvist,Sven; do
    grep -q ",\"${name#*,}\",\"${name%,*}\"," "$work/book.csv" || fail "$name is not in the book"
done
grep -q -e '"Novak"' -e '"Family"' "$work/book.csv" && fail "a card of another group, or a group card, came into the book"
"$sync" "$cards" >"$work/out" || fail "kardello-sync: $(cat "$work/out")"
grep -qx "The book in $book and the folder $cards agree: nothing changed; 1 new card outside the groups chosen left in the folder." "$work/out" ||
    fail "the choice was not kept: $(cat "$work/out")"
[[ -z $(vsync) ]] || fail "vdirsyncer moved cards: $(cat "$work/vsync.log")"
cd "$top"
dav_stop_server
echo "carddav sync with $server: ok"
}

check_with radicale
if xandikos --version >/dev/null 2>&1; then
    check_with xandikos
else
    echo "xandikos cannot run here: checked with radicale only"
fi
