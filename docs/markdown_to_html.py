#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the HTML user guide from the Markdown pages, with the pictures they show.
"""Writes OUTPUT/NAME.html for each NAME.md given and copies the pictures the pages show.

Links between pages (NAME.md, NAME.md#section) become links to the HTML pages. A link to a page
that is not given, or a picture that does not exist, stops the build: the installed guide must
not have holes.
"""

import argparse
import html
import pathlib
import shutil
import sys
import urllib.parse
import xml.etree.ElementTree as etree

import markdown
from markdown.treeprocessors import Treeprocessor

STYLE = """
body { font-family: sans-serif; max-width: 52em; margin: 1em auto; padding: 0 1em;
       line-height: 1.45; }
table { border-collapse: collapse; }
th, td { border: 1px solid #999; padding: 0.2em 0.5em; text-align: left; vertical-align: top; }
code, pre { background: #f2f2f2; }
pre { padding: 0.5em; overflow-x: auto; }
img { max-width: 100%; }
nav { font-size: 0.9em; margin-bottom: 1em; }
"""

PAGE = """<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{title}</title>
<style>{style}</style>
</head>
<body>
{nav}{body}
</body>
</html>
"""


class LocalLinks(Treeprocessor):
    """Points page links at the HTML pages and collects the pictures and pages referred to."""

    def __init__(self, md):
        super().__init__(md)
        self.pictures = set()
        self.pages = set()

    def run(self, root):
        for element in root.iter():
            if element.tag == "a":
                self.point_at_html(element)
            elif element.tag == "img":
                self.pictures.add(urllib.parse.unquote(element.get("src", "")))

    def point_at_html(self, link):
        target = urllib.parse.urlsplit(link.get("href", ""))
        if target.scheme or target.netloc or not target.path.endswith(".md"):
            return
        self.pages.add(urllib.parse.unquote(target.path))
        html_path = target.path[: -len(".md")] + ".html"
        link.set("href", urllib.parse.urlunsplit(target._replace(path=html_path)))


def page_title(root_html):
    start = root_html.find("<h1")
    if start < 0:
        return "Tintora"
    heading = etree.fromstring(root_html[start : root_html.index("</h1>", start) + 5])
    return "".join(heading.itertext())


def convert(source, output_dir, index):
    converter = markdown.Markdown(extensions=["tables", "fenced_code", "toc", "sane_lists"])
    links = LocalLinks(converter)
    converter.treeprocessors.register(links, "local_links", 0)
    body = converter.convert(source.read_text(encoding="utf-8"))
    nav = "" if source.name == index else '<nav><a href="index.html">Contents</a></nav>\n'
    title = page_title(body)
    (output_dir / (source.stem + ".html")).write_text(
        PAGE.format(title=html.escape(title), style=STYLE, nav=nav, body=body), encoding="utf-8"
    )
    return links.pictures, links.pages


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output", type=pathlib.Path, help="folder of the HTML guide")
    parser.add_argument("pages", type=pathlib.Path, nargs="+", help="the Markdown pages")
    parser.add_argument("--index", default="index.md", help="the contents page")
    args = parser.parse_args()

    args.output.mkdir(parents=True, exist_ok=True)
    given = {page.name for page in args.pages}
    problems = []
    for page in args.pages:
        pictures, pages = convert(page, args.output, args.index)
        problems += [f"{page}: no page {name} in the guide" for name in sorted(pages - given)]
        for name in sorted(pictures):
            picture = page.parent / name
            if picture.is_file():
                (args.output / name).parent.mkdir(parents=True, exist_ok=True)
                shutil.copyfile(picture, args.output / name)
            else:
                problems.append(f"{page}: no picture {picture}")
    if args.index not in given:
        problems.append(f"no contents page {args.index}")
    if problems:
        sys.exit("\n".join(problems))


if __name__ == "__main__":
    main()
