#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Turns CHANGELOG.md into the Debian package's changelog.gz and the metainfo's <releases>.
"""Release notes from CHANGELOG.md.

CHANGELOG.md holds an optional "## Unreleased" section and then one "## VERSION - YYYY-MM-DD"
section per release, newest first, each a list of "- " items (an item may go on over indented
lines). Only released sections are written out; the newest of them must be the version being
built, so a release cannot go out without its notes, nor the notes without the version.
"""

import argparse
import datetime
import email.utils
import gzip
import re
import sys
import textwrap
from xml.sax.saxutils import escape

RELEASE_HEADING = re.compile(r"^## (\d+(?:\.\d+)*) - (\d{4}-\d{2}-\d{2})$")
RELEASES_MARKER = "<!-- releases from CHANGELOG.md -->"


class ChangelogError(Exception):
    pass


def plain_text(markdown):
    """The item's words without Markdown's code and emphasis marks."""
    return re.sub(r"`|\*\*|(?<!\w)_|_(?!\w)", "", markdown)


def parse(text):
    """The released versions as (version, date, [items]), newest first."""
    releases = []
    section = None  # None before the first heading, "unreleased", or a release tuple
    for number, line in enumerate(text.splitlines(), 1):
        where = f"line {number}"
        if line.startswith("## "):
            if line == "## Unreleased":
                if section is not None:
                    raise ChangelogError(f"{where}: 'Unreleased' must be the first section")
                section = "unreleased"
                continue
            match = RELEASE_HEADING.match(line)
            if not match:
                raise ChangelogError(f"{where}: a release heading reads '## VERSION - YYYY-MM-DD'")
            try:
                date = datetime.date.fromisoformat(match.group(2))
            except ValueError:
                raise ChangelogError(f"{where}: no such date: {match.group(2)}") from None
            section = (match.group(1), date, [])
            releases.append(section)
        elif section is None or not line.strip():
            continue
        elif line.startswith("- "):
            if section != "unreleased":
                section[2].append(line[2:].strip())
        elif line.startswith("  ") and section == "unreleased":
            continue
        elif line.startswith("  ") and section[2]:
            section[2][-1] += " " + line.strip()
        else:
            raise ChangelogError(f"{where}: a section holds only '- ' list items")

    if not releases:
        raise ChangelogError("no release section")
    for version, date, items in releases:
        if not items:
            raise ChangelogError(f"release {version} lists no changes")
    for newer, older in zip(releases, releases[1:]):
        if version_key(newer[0]) <= version_key(older[0]) or newer[1] < older[1]:
            raise ChangelogError(
                f"release {newer[0]} is listed above the older release {older[0]}")
    return releases


def version_key(version):
    return tuple(int(part) for part in version.split("."))


def checked_releases(path, version):
    with open(path, encoding="utf-8") as source:
        releases = parse(source.read())
    if releases[0][0] != version:
        raise ChangelogError(f"the newest release is {releases[0][0]}, but the "
                             f"version being built is {version}")
    return releases


def debian_changelog(releases, package, maintainer):
    entries = []
    for version, date, items in releases:
        lines = [f"{package} ({version}) unstable; urgency=medium", ""]
        for item in items:
            lines += textwrap.wrap(plain_text(item), width=79, initial_indent="  * ",
                                   subsequent_indent="    ", break_on_hyphens=False)
        moment = datetime.datetime.combine(date, datetime.time(), datetime.timezone.utc)
        lines += ["", f" -- {maintainer}  {email.utils.format_datetime(moment)}", ""]
        entries.append("\n".join(lines))
    return "\n".join(entries)


def metainfo_releases(releases):
    lines = ["<releases>"]
    for version, date, items in releases:
        lines.append(f'    <release version="{version}" date="{date.isoformat()}">')
        lines.append("      <description>")
        lines.append("        <ul>")
        lines += [f"          <li>{escape(plain_text(item))}</li>" for item in items]
        lines += ["        </ul>", "      </description>", "    </release>"]
    lines.append("  </releases>")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--changelog", required=True, help="CHANGELOG.md")
    parser.add_argument("--version", required=True, help="the version being built")
    commands = parser.add_subparsers(dest="command", required=True)
    debian = commands.add_parser("debian", help="write the Debian changelog, gzip-compressed")
    debian.add_argument("--package", required=True)
    debian.add_argument("--maintainer", required=True, help="Name <address>")
    debian.add_argument("output")
    metainfo = commands.add_parser("metainfo", help=f"replace {RELEASES_MARKER} in a metainfo file")
    metainfo.add_argument("template")
    metainfo.add_argument("output")
    args = parser.parse_args()

    try:
        releases = checked_releases(args.changelog, args.version)
    except ChangelogError as error:
        sys.exit(f"{args.changelog}: {error}")
    if args.command == "debian":
        text = debian_changelog(releases, args.package, args.maintainer)
        with open(args.output, "wb") as out:
            # No time stamp in the header: the same notes give the same bytes.
            out.write(gzip.compress(text.encode("utf-8"), compresslevel=9, mtime=0))
    else:
        with open(args.template, encoding="utf-8") as template:
            xml = template.read()
        if RELEASES_MARKER not in xml:
            sys.exit(f"{args.template}: no '{RELEASES_MARKER}' line to replace")
        with open(args.output, "w", encoding="utf-8") as out:
            out.write(xml.replace(RELEASES_MARKER, metainfo_releases(releases)))


if __name__ == "__main__":
    main()
