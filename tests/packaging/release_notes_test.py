# SPDX-License-Identifier: GPL-3.0-or-later
# The release notes made from CHANGELOG.md: what is written, and what stops the build.
import gzip
import importlib.util
import pathlib
import sys
import tempfile
import unittest
import unittest.mock

SOURCE = pathlib.Path(__file__).resolve().parents[2] / "packaging" / "release_notes.py"
found = importlib.util.spec_from_file_location("release_notes", SOURCE)
release_notes = importlib.util.module_from_spec(found)
found.loader.exec_module(release_notes)

CHANGELOG = """# Changelog

Some words about this file.

## Unreleased

- Not out yet.

## 1.10.0 - 2026-12-12

- Bells ring on `their` second, & on time; a long item that goes on and on until it has to be
  wrapped onto a second line in the Debian changelog.
- Second.

## 1.9.0 - 2025-01-31

- First.
"""


class ReleaseNotes(unittest.TestCase):
    def write(self, text):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        path = pathlib.Path(folder.name) / "CHANGELOG.md"
        path.write_text(text, encoding="utf-8")
        return path

    def test_released_sections_newest_first(self):
        releases = release_notes.checked_releases(self.write(CHANGELOG), "1.10.0")
        self.assertEqual([(v, d.isoformat(), len(items)) for v, d, items in releases],
                         [("1.10.0", "2026-12-12", 2), ("1.9.0", "2025-01-31", 1)])
        self.assertTrue(releases[0][2][0].endswith("onto a second line in the Debian changelog."))

    def test_debian_changelog(self):
        releases = release_notes.parse(CHANGELOG)
        text = release_notes.debian_changelog(releases, "tintora", "Dev <dev@example.org>")
        lines = text.splitlines()
        self.assertEqual(lines[0], "tintora (1.10.0) unstable; urgency=medium")
        self.assertEqual(
            lines[2], "  * Bells ring on their second, & on time; a long item that goes on and on")
        self.assertTrue(lines[3].startswith("    until it has to be wrapped"))
        self.assertIn(" -- Dev <dev@example.org>  Sat, 12 Dec 2026 00:00:00 +0000", lines)
        self.assertIn(" -- Dev <dev@example.org>  Fri, 31 Jan 2025 00:00:00 +0000", lines)
        self.assertTrue(all(len(line) < 80 for line in lines if not line.startswith(" -- ")))

    def test_metainfo_releases_are_escaped_xml(self):
        xml = release_notes.metainfo_releases(release_notes.parse(CHANGELOG))
        self.assertIn('<release version="1.10.0" date="2026-12-12">', xml)
        self.assertIn("<li>Bells ring on their second, &amp; on time;", xml)
        self.assertNotIn("Not out yet", xml)

    def test_the_gzip_file_is_the_same_for_the_same_notes(self):
        outputs = []
        for _ in range(2):
            changelog = self.write(CHANGELOG)
            out = changelog.parent / "changelog.gz"
            arguments = ["--changelog", str(changelog), "--version", "1.10.0", "debian",
                         "--package", "t", "--maintainer", "Dev <dev@example.org>", str(out)]
            with unittest.mock.patch.object(sys, "argv", ["release_notes.py", *arguments]):
                release_notes.main()
            outputs.append(out.read_bytes())
        self.assertEqual(outputs[0], outputs[1])
        self.assertTrue(gzip.decompress(outputs[0]).startswith(b"t (1.10.0) unstable"))

    def test_what_stops_the_build(self):
        cases = [
            (CHANGELOG, "1.11.0", "the newest release is 1.10.0, but the version being built "
                                  "is 1.11.0"),
            ("## 1.0.0 - 2026-01-01\n\n- A.\n\n## Unreleased\n\n- B.\n", "1.0.0",
             "line 5: 'Unreleased' must be the first section"),
            ("## Version 1.0.0\n\n- A.\n", "1.0.0",
             "line 1: a release heading reads '## VERSION - YYYY-MM-DD'"),
            ("## 1.0.0 - 2026-02-30\n\n- A.\n", "1.0.0", "line 1: no such date: 2026-02-30"),
            ("## 1.0.0 - 2026-01-01\n\nSome prose.\n", "1.0.0",
             "line 3: a section holds only '- ' list items"),
            ("## 1.0.0 - 2026-01-01\n", "1.0.0", "release 1.0.0 lists no changes"),
            ("## 1.9.0 - 2026-01-01\n\n- A.\n\n## 1.10.0 - 2026-02-01\n\n- B.\n", "1.9.0",
             "release 1.9.0 is listed above the older release 1.10.0"),
            ("# Changelog\n\n## Unreleased\n\n- A.\n", "1.0.0", "no release section"),
        ]
        for text, version, message in cases:
            with self.subTest(message):
                with self.assertRaises(release_notes.ChangelogError) as raised:
                    release_notes.checked_releases(self.write(text), version)
                self.assertEqual(str(raised.exception), message)


if __name__ == "__main__":
    unittest.main()
