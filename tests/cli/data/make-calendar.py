#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes a calendar with python3-icalendar, as calendar programs and scripts make them: zoned
# times without a VTIMEZONE, UTC and floating times, a daily rule with EXDATE and RDATE.
import sys
from datetime import date, datetime, timezone

import pytz
from icalendar import Calendar, Event

berlin = pytz.timezone("Europe/Berlin")
calendar = Calendar()
calendar.add("prodid", "-//Tintora tests//python3-icalendar//EN")
calendar.add("version", "2.0")


def event(uid, summary, start, end, **more):
    e = Event()
    e.add("uid", uid)
    e.add("summary", summary)
    e.add("dtstamp", datetime(2026, 6, 1, tzinfo=timezone.utc))
    e.add("dtstart", start)
    e.add("dtend", end)
    for name, value in more.items():
        e.add(name, value)
    calendar.add_component(e)


event("spring", "Spring break", date(2027, 3, 29), date(2027, 4, 3))
event("conferences", "Parent conferences", berlin.localize(datetime(2026, 10, 20, 14)),
      berlin.localize(datetime(2026, 10, 20, 18)))
event("inspection", "Inspection", datetime(2026, 11, 3, 8, tzinfo=timezone.utc),
      datetime(2026, 11, 3, 9, tzinfo=timezone.utc))
event("concert", 'Concert; "Winter", part 1', datetime(2026, 12, 10, 19), datetime(2026, 12, 10, 21))
event("exams", "Exams", berlin.localize(datetime(2027, 1, 11, 8)),
      berlin.localize(datetime(2027, 1, 11, 12)),
      rrule={"freq": "daily", "until": datetime(2027, 1, 15, 23, tzinfo=timezone.utc)},
      exdate=berlin.localize(datetime(2027, 1, 13, 8)), rdate=berlin.localize(datetime(2027, 1, 18, 8)))
event("night", "Night shift", berlin.localize(datetime(2026, 9, 30, 22)),
      berlin.localize(datetime(2026, 10, 1, 6)))

with open(sys.argv[1], "wb") as out:
    out.write(calendar.to_ical())
