"""Reads a calendar of kardello-export --format=ics with vobject, python-icalendar and dateutil,
each on its own, and checks every event against the table given as JSON:
{summary: [first start YYYY-MM-DD, first time on or after FROM]}, with a display alarm DAYS
days before each event.

  calendar_readers.py ICS TABLE FROM DAYS
"""
import datetime
import json
import sys

import icalendar
import vobject
from dateutil import rrule


def fail(message):
    sys.exit('calendar_readers.py: ' + message)


path, table, since, alarm = sys.argv[1], json.loads(sys.argv[2]), sys.argv[3], int(sys.argv[4])
since = datetime.datetime.fromisoformat(since)
text = open(path, encoding='utf-8').read()
before = datetime.timedelta(days=-alarm)


def check(reader, found):
    if sorted(found) != sorted(table):
        fail(f'{reader}: the events are {sorted(found)}, not {sorted(table)}')
    for summary, (start, first, trigger) in found.items():
        if [start, first] != table[summary]:
            fail(f'{reader}: "{summary}" starts {start} and falls {first}, not {table[summary]}')
        if trigger != before:
            fail(f'{reader}: "{summary}" reminds {trigger} before, not {before}')


calendar = vobject.readOne(text)
if calendar.contents['x-wr-calname'][0].value != 'Birthdays and anniversaries':
    fail('vobject: the calendar has no name')
found = {}
for event in calendar.vevent_list:
    first = event.getrruleset().after(since, inc=True)
    found[event.summary.value] = (event.dtstart.value.isoformat(), first.date().isoformat(),
                                  event.valarm.trigger.value)
check('vobject', found)

calendar = icalendar.Calendar.from_ical(text)
found = {}
for event in calendar.walk('VEVENT'):
    start = event.decoded('DTSTART')
    rule = rrule.rrulestr(event['RRULE'].to_ical().decode(),
                          dtstart=datetime.datetime.combine(start, datetime.time()))
    first = rule.after(since, inc=True)
    alarms = event.walk('VALARM')
    if len(alarms) != 1 or alarms[0]['ACTION'] != 'DISPLAY':
        fail(f'icalendar: "{event["SUMMARY"]}" has no display alarm')
    found[str(event['SUMMARY'])] = (start.isoformat(), first.date().isoformat(),
                                    alarms[0].decoded('TRIGGER'))
check('icalendar', found)
