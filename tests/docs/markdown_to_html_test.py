# SPDX-License-Identifier: GPL-3.0-or-later
# The HTML user guide: pages link to pages, pictures come along, and a hole stops the build.
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "docs" / "markdown_to_html.py"


class MarkdownToHtml(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.root = pathlib.Path(folder.name)
        self.out = self.root / "html"

    def page(self, name, text):
        (self.root / name).write_text(text, encoding="utf-8")
        return self.root / name

    def build(self, *pages):
        return subprocess.run([sys.executable, SCRIPT, self.out, *pages], capture_output=True,
                              text=True)

    def test_a_guide_with_links_tables_and_pictures(self):
        (self.root / "shot.png").write_bytes(b"\x89PNG")
        (self.root / "unused.png").write_bytes(b"\x89PNG")
        index = self.page("index.md", "# Guide\n\n[Bells](bells.md#the-list), "
                                      "[web](https://example.org/a.md)\n")
        bells = self.page("bells.md", "# Bells & more\n\n## The list\n\n"
                                      "| a | b |\n|---|---|\n| 1 | 2 |\n\n![Shot](shot.png)\n")
        result = self.build(index, bells)
        self.assertEqual(result.returncode, 0, result.stderr)
        index_html = (self.out / "index.html").read_text()
        self.assertIn('<a href="bells.html#the-list">Bells</a>', index_html)
        self.assertIn('<a href="https://example.org/a.md">web</a>', index_html)
        self.assertNotIn('href="index.html"', index_html)
        bells_html = (self.out / "bells.html").read_text()
        self.assertIn("<title>Bells &amp; more</title>", bells_html)
        self.assertIn('<h2 id="the-list">The list</h2>', bells_html)
        self.assertIn("<td>1</td>", bells_html)
        self.assertIn('<a href="index.html">Contents</a>', bells_html)
        self.assertEqual((self.out / "shot.png").read_bytes(), b"\x89PNG")
        self.assertFalse((self.out / "unused.png").exists())

    def test_holes_in_the_guide_stop_the_build(self):
        page = self.page("page.md", "# Page\n\n[Gone](gone.md) ![Missing](missing.png)\n")
        result = self.build(page)
        self.assertNotEqual(result.returncode, 0)
        self.assertEqual(result.stderr.splitlines(), [
            f"{page}: no page gone.md in the guide",
            f"{page}: no picture {self.root / 'missing.png'}",
            "no contents page index.md",
        ])


if __name__ == "__main__":
    unittest.main()
