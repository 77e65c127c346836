#!/usr/bin/env bash
# kardello-export --format=ics of a book whose dates came in through a CSV table, read by
# vobject, python-icalendar with dateutil, and khal where it is installed: every date gives one
# event that begins in its year (none for a year no calendar has), the owner's too with
# --with-owner, each with its alarm; a field that reads as no date is named, not lost unseen.
# Usage: calendar_readers_test.sh BUILD_DIR SOURCE_DIR PYTHON
set -euo pipefail
build=$(realpath "$1") source=$(realpath "$2") python=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cd "$work"
"$build/kardello-init" >/dev/null
cat >names.csv <<'CSV'
first_name,family_name,spouse,birthday,anniversary
Ann,Young,,0000-01-05,
Bob,Apple,,1604-01-05,Jnu 5
Cy,Future,,Jan 5 2030,
Di,Leap,,Feb 29,
Ed,Old,,1583-06-01,
,,Fay Spouse,Mar 3,
Gus,Wed,,,1990-09-09
CSV
"$build/kardello-import" names.csv >/dev/null || fail "the import"
# The owner's own entry, record 2, with a birthday.
"$python" - <<'PY'
with open("kdl.kdl", "r+b") as book:
    book.seek(243 + 175)
    book.write(b"Apr 4      ")
PY

# The summary of each event: its first start, and the first time it falls in 2027 or after.
table='{
  "Birthday: Ann Young": ["2000-01-05", "2027-01-05"],
  "Birthday: Bob Apple": ["2000-01-05", "2027-01-05"],
  "Birthday: Cy Future": ["2030-01-05", "2030-01-05"],
  "Birthday: Di Leap": ["2000-02-29", "2027-02-28"],
  "Birthday: Ed Old": ["1583-06-01", "2027-06-01"],
  "Birthday: Fay Spouse": ["2000-03-03", "2027-03-03"],
  "Anniversary: Gus Wed": ["1990-09-09", "2027-09-09"],
  "Birthday: use F2 MY OWN ENTRY": ["2000-04-04", "2027-04-04"]
}'
status=0
"$build/kardello-export" --format=ics --with-owner --alarm=2 -o birthdays.ics >out 2>err || status=$?
((status == 0)) || fail "the export ended with $status: $(cat err)"
grep -qxF 'kardello-export: Apple, Bob: the anniversary "Jnu 5" reads as no date (record 4), left out' err ||
    fail "the export does not name the field it left out: $(cat err)"
grep -qxF 'kardello-export: 1 field reads as no date and gave no event' err || fail "no count: $(cat err)"
grep -qxF '8 events written to birthdays.ics' out || fail "$(cat out)"
"$python" "$source/tests/dates/calendar_readers.py" birthdays.ics "$table" 2027-01-01 2 ||
    fail "the readers do not read the calendar as the book has it"

# Without --with-owner the owner's entry gives no event.
"$build/kardello-export" --format=ics -o plain.ics >/dev/null 2>&1
grep -q 'MY OWN ENTRY' plain.ics && fail "the owner's birthday without --with-owner"

if ! khal --version >/dev/null 2>&1; then
    echo "calendar readers: ok (khal not installed)"
    exit 0
fi
mkdir -p khal/birthdays
cat >khal.conf <<CONF
[calendars]
[[birthdays]]
path = $work/khal/birthdays
[sqlite]
path = $work/khal/khal.db
[locale]
timeformat = %H:%M
dateformat = %Y-%m-%d
longdateformat = %Y-%m-%d
datetimeformat = %Y-%m-%d %H:%M
longdatetimeformat = %Y-%m-%d %H:%M
[default]
default_calendar = birthdays
CONF
khal() { command khal -c "$work/khal.conf" "$@"; }
khal import --batch -a birthdays birthdays.ics >khal.log 2>&1 || fail "khal import: $(cat khal.log)"
listed() { khal list --format '{start-date} {title}' --day-format '' "$@" | sed '/^$/d'; }
listed 2027-01-01 2027-12-31 >in2027
listed 2030-01-01 2030-01-10 >in2030
"$python" - "$table" in2027 in2030 <<'PY' || fail "khal lists: $(cat in2027 in2030)"
import json, sys
table = json.loads(sys.argv[1])
listed = {y: sorted(open(f).read().split("\n")[:-1]) for y, f in (("2027", sys.argv[2]), ("2030", sys.argv[3]))}
in2027 = sorted(f"{first} {summary}" for summary, (_, first) in table.items() if first.startswith("2027"))
assert listed["2027"] == in2027, (listed["2027"], in2027)
assert "2030-01-05 Birthday: Cy Future" in listed["2030"], listed["2030"]
PY
echo "calendar readers: ok"
