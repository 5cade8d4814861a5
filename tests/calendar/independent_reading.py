#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the calendar fixtures a second way (python3-icalendar parses, python3-dateutil expands the
# rules, zoneinfo converts the times) and compares the days and windows with the reader's.
#
# Usage: independent_reading.py CALENDAR_DAYS DATA_FOLDER
# CALENDAR_DAYS prints the reader's exceptions ("name | time of day | dates") and its "skipped:"
# lines for a file, in the zone of TZ, for the coming two years from 1 August 2026.
import glob
import os
import subprocess
import sys
from collections import defaultdict
from datetime import date, datetime, time, timedelta, timezone
from zoneinfo import ZoneInfo, ZoneInfoNotFoundError

import icalendar
from dateutil.rrule import rrulestr
from icalendar.windows_to_olson import WINDOWS_TO_OLSON

FIRST_DAY = date(2026, 8, 1)
END_DAY = date(2028, 8, 1)
ZONES = ["Europe/Berlin", "America/New_York", "Asia/Kolkata", "Australia/Sydney", "UTC"]
# Outlook Web Access names without a city; the others are found by their cities below.
GENERIC_NAMES = {"Eastern Time (US & Canada)": "America/New_York",
                 "Pacific Time (US & Canada)": "America/Los_Angeles"}


class Unreadable(Exception):
    """An event whose dates cannot be worked out."""


def decoded(raw):
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError:
        text = raw.decode("cp1252")
    return text.replace("\r\n", "\n").replace("\r", "\n")


def zone_named(tzid, calendar):
    try:
        return ZoneInfo(tzid)
    except (ZoneInfoNotFoundError, ValueError):
        pass
    for vtimezone in calendar.walk("VTIMEZONE"):
        if str(vtimezone.get("TZID")) == tzid and vtimezone.get("X-LIC-LOCATION"):
            return ZoneInfo(str(vtimezone.get("X-LIC-LOCATION")))
    if tzid in WINDOWS_TO_OLSON:
        return ZoneInfo(WINDOWS_TO_OLSON[tzid])
    if tzid.startswith("(UTC"):
        offset, _, places = tzid.partition(") ")
        if places in GENERIC_NAMES:
            return ZoneInfo(GENERIC_NAMES[places])
        hours = offset[4:] or "+00:00"
        minutes = (int(hours[1:3]) * 60 + int(hours[4:6])) * (-1 if hours[0] == "-" else 1)
        for place in places.split(", "):
            for name in sorted(zoneinfo_names()):
                if name.endswith("/" + place.replace(" ", "_")):
                    zone = ZoneInfo(name)
                    winter = datetime(2026, 1, 15, tzinfo=zone).utcoffset()
                    summer = datetime(2026, 7, 15, tzinfo=zone).utcoffset()
                    if timedelta(minutes=minutes) in (min(winter, summer), max(winter, summer)):
                        return zone
    raise Unreadable("unknown zone " + tzid)


def zoneinfo_names():
    import zoneinfo
    return zoneinfo.available_timezones()


class Reader:
    def __init__(self, calendar, local):
        self.calendar = calendar
        self.local = local
        self.calendar_zone = local
        if calendar.get("X-WR-TIMEZONE"):
            self.calendar_zone = zone_named(str(calendar.get("X-WR-TIMEZONE")), calendar)
        elif len(calendar.walk("VTIMEZONE")) == 1:
            self.calendar_zone = zone_named(str(calendar.walk("VTIMEZONE")[0]["TZID"]), calendar)

    def moment(self, value, tzid):
        """A date, or an aware date-time (floating ones in the computer's zone)."""
        if not isinstance(value, datetime):
            return value
        if value.tzinfo is not None and value.utcoffset() == timedelta(0) and not tzid:
            return value.astimezone(timezone.utc)
        zone = zone_named(tzid, self.calendar) if tzid else self.local
        return value.replace(tzinfo=zone, fold=0)

    def prop_moment(self, prop):
        return self.moment(prop.dt, prop.params.get("TZID"))

    def values(self, event, name):
        props = event.get(name)
        if props is None:
            return []
        for prop in props if isinstance(props, list) else [props]:
            for value in prop.dts:
                yield value.dt, prop.params.get("TZID")

    def length(self, event, start):
        if event.get("DTEND") is not None:
            end = self.prop_moment(event["DTEND"])
            length = (end - start).days if not isinstance(start, datetime) else \
                (end.astimezone(timezone.utc) - start.astimezone(timezone.utc)).total_seconds()
        elif event.get("DURATION") is not None:
            duration = event["DURATION"].dt
            length = duration.days if not isinstance(start, datetime) else duration.total_seconds()
        else:
            length = 0 if isinstance(start, datetime) else 1
        if length < 0:
            raise Unreadable("ends before it starts")
        return length if isinstance(start, datetime) else max(length, 1)

    def starts(self, event, start):
        rule = event.get("RRULE")
        if rule is None or not dict(rule):
            return [start]
        text = rule.to_ical().decode()
        parts = [p for p in text.split(";") if not p.startswith("UNTIL=")]
        series_zone = start.tzinfo if isinstance(start, datetime) else self.calendar_zone
        first = start if isinstance(start, datetime) else \
            datetime.combine(start, time(), tzinfo=series_zone)
        expanded = rrulestr("RRULE:" + ";".join(parts), dtstart=first)
        until = dict(rule).get("UNTIL", [None])[0]
        if isinstance(until, datetime) and until.tzinfo is None:
            until = until.replace(tzinfo=series_zone)
        elif isinstance(until, date) and not isinstance(until, datetime):
            until = datetime.combine(until, time(23, 59, 59) if isinstance(start, datetime)
                                     else time(), tzinfo=series_zone)
        if until is not None:
            expanded = expanded.replace(until=until)
        result = []
        for occurrence in expanded:
            if occurrence.date() > END_DAY + timedelta(days=2):
                break
            result.append(occurrence if isinstance(start, datetime) else occurrence.date())
        return result

    def pieces(self, start, length):
        """(from second, to second, day) of one occurrence in the computer's zone."""
        if not isinstance(start, datetime):
            return [(0, 86399, start + timedelta(days=k)) for k in range(length)]
        if length == 0:
            return []
        # Through UTC: astimezone() to the zone a time is already in keeps a skipped wall time.
        instant = start.astimezone(timezone.utc)
        begin = instant.astimezone(self.local).replace(tzinfo=None)
        finish = (instant + timedelta(seconds=length)).astimezone(self.local).replace(tzinfo=None)
        last = max(begin, finish - timedelta(seconds=1))
        result = []
        day = begin.date()
        while day <= last.date():
            first = begin.hour * 3600 + begin.minute * 60 + begin.second \
                if day == begin.date() else 0
            end = last.hour * 3600 + last.minute * 60 + last.second if day == last.date() else 86399
            result.append((first, end, day))
            day += timedelta(days=1)
        return result


def same_instance(candidate, excluded):
    if not isinstance(candidate, datetime) or not isinstance(excluded, datetime):
        day = lambda m: m.date() if isinstance(m, datetime) else m
        return day(candidate) == day(excluded)
    return candidate == excluded


def exception_name(summary):
    name = "".join(" " if ord(c) < 0x20 or ord(c) == 0x7F else c for c in str(summary or ""))
    return name.lstrip()[:80].rstrip(" ")


def independent_reading(path, local):
    calendar = icalendar.Calendar.from_ical(decoded(open(path, "rb").read()))
    reader = Reader(calendar, local)
    masters, changed = {}, defaultdict(list)
    skipped = 0
    for event in calendar.walk("VEVENT"):
        uid = str(event.get("UID"))
        if event.get("RECURRENCE-ID") is not None:
            changed[uid].append(event)
        elif uid in masters:
            skipped += 1
        else:
            masters[uid] = event
    days = defaultdict(set)

    def take(uid, event, start, length):
        for first, end, day in reader.pieces(start, length):
            if FIRST_DAY <= day < END_DAY:
                days[(uid, exception_name(event.get("SUMMARY")), first, end)].add(day)

    def single(uid, event):
        nonlocal skipped
        if str(event.get("STATUS", "")).upper() == "CANCELLED":
            return
        try:
            start = reader.prop_moment(event["DTSTART"])
            take(uid, event, start, reader.length(event, start))
        except Unreadable:
            skipped += 1

    for uid in sorted(set(masters) | set(changed)):
        master = masters.get(uid)
        if master is None:
            for event in changed[uid]:
                single(uid, event)
            continue
        if str(master.get("STATUS", "")).upper() == "CANCELLED":
            continue
        try:
            start = reader.prop_moment(master["DTSTART"])
            length = reader.length(master, start)
            excluded = [reader.moment(v, tzid) for v, tzid in reader.values(master, "EXDATE")]
            excluded += [reader.prop_moment(e["RECURRENCE-ID"]) for e in changed[uid]]
            occurrences = [(s, length) for s in reader.starts(master, start)]
            for value, tzid in reader.values(master, "RDATE"):
                if isinstance(value, tuple):
                    begin = reader.moment(value[0], tzid)
                    end = value[1]
                    seconds = end.total_seconds() if isinstance(end, timedelta) else \
                        (reader.moment(end, tzid) - begin).total_seconds()
                    occurrences.append((begin, seconds))
                else:
                    occurrences.append((reader.moment(value, tzid), length))
        except Unreadable:
            skipped += 1
            continue
        for occurrence, occurrence_length in occurrences:
            if not any(same_instance(occurrence, ex) for ex in excluded):
                take(uid, master, occurrence, int(occurrence_length))
        for event in changed[uid]:
            single(uid, event)
    lines = []
    for (uid, name, first, end), dates in days.items():
        window = "all day" if (first, end) == (0, 86399) else "%s-%s" % (clock(first), clock(end))
        lines.append("%s | %s | %s" % (name, window, ",".join(d.isoformat() for d in sorted(dates))))
    return sorted(lines), skipped


def clock(second):
    return "%02d:%02d:%02d" % (second // 3600, second // 60 % 60, second % 60)


def main():
    tool, folder = sys.argv[1], sys.argv[2]
    failures = 0
    fixtures = sorted(glob.glob(os.path.join(folder, "*.ics")))
    if not fixtures:
        sys.exit("no calendars in " + folder)
    for path in fixtures:
        for zone in ZONES:
            ours = subprocess.run([tool, path], env=dict(os.environ, TZ=zone), check=True,
                                  capture_output=True, text=True).stdout.splitlines()
            exceptions = sorted(line for line in ours if not line.startswith(("skipped:", "note:")))
            skipped = sum(line.startswith("skipped:") for line in ours)
            expected, expected_skipped = independent_reading(path, ZoneInfo(zone))
            if exceptions != expected or skipped != expected_skipped:
                failures += 1
                print("%s in %s differs" % (os.path.basename(path), zone))
                for line in sorted(set(expected) - set(exceptions)):
                    print("  only in the independent reading: " + line)
                for line in sorted(set(exceptions) - set(expected)):
                    print("  only in ours: " + line)
                if skipped != expected_skipped:
                    print("  events skipped: ours %d, independent %d" % (skipped, expected_skipped))
    print("%d calendars in %d zones: %d differ" % (len(fixtures), len(ZONES), failures))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
