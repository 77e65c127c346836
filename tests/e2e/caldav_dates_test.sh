#!/usr/bin/env bash
# The demo book's birthdays and anniversaries into a real calendar store: kardello-export
# --format=ics, read back by vobject, then a private Radicale (CalDAV, on a free port of
# 127.0.0.1) through vdirsyncer's single-file calendar storage. The server holds one event for
# every date of the book; a second export and sync replace them and never double them.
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

[pair dates]
a = "dates_file"
b = "dates_server"
collections = null

[storage dates_file]
type = "singlefile"
path = "$calendar"

[storage dates_server]
type = "caldav"
url = "$url"
username = "ann"
password = "x"
CONF
vsync() {
    vdirsyncer -c "$work/vdirsyncer.conf" sync >"$work/vsync.log" 2>&1 || { cat "$work/vsync.log" >&2; fail "vdirsyncer sync"; }
}
vdirsyncer -c "$work/vdirsyncer.conf" discover >"$work/discover.log" 2>&1 || { cat "$work/discover.log" >&2; fail "vdirsyncer discover"; }
on_server() { find "$server_events" -maxdepth 1 -name '*.ics' | wc -l; }

vsync
[[ $(on_server) == "$expected" ]] || fail "the server holds $(on_server) events, not $expected"

# Again, after another export: the same events, replaced, not doubled.
"$export" --format=ics -o "$calendar" >/dev/null || fail "the second export"
vsync
[[ $(on_server) == "$expected" ]] || fail "after a second export the server holds $(on_server) events, not $expected"
echo "caldav dates: ok ($expected events)"
