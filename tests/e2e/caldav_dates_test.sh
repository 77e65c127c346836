#!/usr/bin/env bash
# The demo book's birthdays and anniversaries into a real calendar store: kardello-export
# --format=ics, read back by vobject, then a private Radicale (CalDAV, on a free port of
# 127.0.0.1) through vdirsyncer's single-file calendar storage. The server holds one event for
# every date of the book; a second export and sync replace them and never double them; an event
# changed on the phone (a PUT to the server) is put back by the manual's road (sync, export,
# sync), also when the book changed that event too.
# Usage: caldav_dates_test.sh KARDELLO KARDELLO_INIT SOURCE_DIR (exit 77: radicale or vdirsyncer
# cannot run here)
set -euo pipefail
build=$(dirname "$(realpath "$1")") source=$(realpath "$3")
export=$build/kardello-export dates=$build/kardello-dates
source "$(dirname "$0")/dav_lib.sh"
work=$dav_top
export HOME=$work/home
mkdir "$HOME"
dav_free_port
dav_start_radicale calendar dates
server_events=$work/storage/collection-root/ann/dates

book=$work/book calendar=$work/birthdays.ics
mkdir "$book" "$work/status"
cp "$source"/examples/demo/*.kdl "$book"
cd "$book"

# As many events as the book has fields that read as dates.
expected=$(python3 - "$book/kdl.kdl" "$dates" <<'PY'
import subprocess, sys
records = open(sys.argv[1], "rb").read()
# Every field the dates command does not name as no date, of records 3 on that hold one.
count = 0
for n in range(2, len(records) // 243):
    r = records[n * 243:(n + 1) * 243]
    for start in (175, 186):  # birthday, anniversary
        if r[start:start + 11].strip():
            count += 1
check = subprocess.run([sys.argv[2], "--check"], capture_output=True, text=True).stdout
print(count - len(check.splitlines()))
PY
)
((expected > 0)) || fail "the demo book has no dates"

"$export" --format=ics -o "$calendar" >"$work/out" || fail "the export: $(cat "$work/out")"
/usr/bin/python3 - "$calendar" "$expected" <<'PY' || fail "vobject does not read the calendar as it should"
import sys, vobject
calendar = vobject.readOne(open(sys.argv[1], encoding="utf-8").read())
events = calendar.contents.get("vevent", [])
assert len(events) == int(sys.argv[2]), (len(events), sys.argv[2])
uids = {e.uid.value for e in events}
assert len(uids) == len(events), "UIDs repeat"
for e in events:
    assert e.rrule.value.startswith("FREQ=YEARLY"), e.rrule.value
    assert e.dtstart.params.get("VALUE") == ["DATE"], e.dtstart.params
    assert e.summary.value.split(": ")[0] in ("Birthday", "Anniversary"), e.summary.value
PY

cat >"$work/vdirsyncer.conf" <<CONF
[general]
status_path = "$work/status/"

[pair birthdays]
a = "dates_file"
b = "dates_server"
collections = null
conflict_resolution = "a wins"
partial_sync = "revert"

[storage dates_file]
type = "singlefile"
path = "$calendar"
read_only = true

[storage dates_server]
type = "caldav"
url = "$url"
username = "ann"
password = "x"
CONF
vsync() {
    vdirsyncer -c "$work/vdirsyncer.conf" sync birthdays >"$work/vsync.log" 2>&1 || { cat "$work/vsync.log" >&2; fail "vdirsyncer sync"; }
}
vdirsyncer -c "$work/vdirsyncer.conf" discover birthdays >"$work/discover.log" 2>&1 || { cat "$work/discover.log" >&2; fail "vdirsyncer discover"; }
on_server() { find "$server_events" -maxdepth 1 -name '*.ics' | wc -l; }

vsync
[[ $(on_server) == "$expected" ]] || fail "the server holds $(on_server) events, not $expected"

# Again, after another export: the same events, replaced, not doubled.
"$export" --format=ics -o "$calendar" >/dev/null || fail "the second export"
vsync
[[ $(on_server) == "$expected" ]] || fail "after a second export the server holds $(on_server) events, not $expected"

# The manual's road after the book changes: sync, export, sync.
road() {
    vsync
    "$export" --format=ics -o "$calendar" >/dev/null || fail "the export on the road"
    vsync
}
# The phone changes an event: it sends the server the event with another summary.
event=$(find "$server_events" -maxdepth 1 -name '*-birthday.ics' -print -quit)
href=$url$(basename "$event")
record=$(basename "$event" | sed 's/.*-\([0-9]*\)-birthday\.ics/\1/')
phone_edit() {
    curl -sS --fail -u ann:x "$href" | sed 's/^SUMMARY:Birthday: /SUMMARY:Party for /' >"$work/edited.ics"
    grep -q '^SUMMARY:Party for ' "$work/edited.ics" || fail "no event to change at $href"
    curl -sS --fail -u ann:x -X PUT -H 'Content-Type: text/calendar' \
        --data-binary @"$work/edited.ics" -o /dev/null "$href" || fail "the phone's change"
}
# What a reader other than ours finds on the server: the summary and the start.
on_phone() {
    curl -sS --fail -u ann:x "$href" | /usr/bin/python3 -c '
import sys, vobject
event = vobject.readOne(sys.stdin.read()).vevent
print(event.summary.value.split(": ")[0], event.dtstart.value.isoformat())'
}
phone_edit
road
[[ $(on_phone) == "Birthday "* ]] || fail "the phone's change stays after the road: $(on_phone)"
[[ $(on_server) == "$expected" ]] || fail "after the phone's change the server holds $(on_server) events"

# The phone deletes one event and adds one of its own: the road undoes both.
curl -sS --fail -u ann:x -X DELETE -o /dev/null "$href" || fail "the phone's delete"
sed 's/^UID:.*/UID:added-on-the-phone/' "$work/edited.ics" >"$work/added.ics"
curl -sS --fail -u ann:x -X PUT -H 'Content-Type: text/calendar' --data-binary @"$work/added.ics" \
    -o /dev/null "${url}added-on-the-phone.ics" || fail "the phone's new event"
road
[[ $(on_phone) == "Birthday "* ]] || fail "the deleted event is not back: $(on_phone)"
[[ $(on_server) == "$expected" ]] || fail "after the road the server holds $(on_server) events, not $expected"
grep -q added-on-the-phone "$calendar" && fail "the phone's event reached the export's file"

# The phone and the book change the same event: the book's wins, and every sync succeeds.
phone_edit
/usr/bin/python3 - "$book/kdl.kdl" "$record" <<'PY'
import sys
with open(sys.argv[1], "r+b") as book:
    book.seek((int(sys.argv[2]) - 1) * 243 + 175)
    book.write(b"Feb 2      ")
PY
road
[[ $(on_phone) == "Birthday 2000-02-02" ]] || fail "the book's change did not win: $(on_phone)"
echo "caldav dates: ok ($expected events)"
