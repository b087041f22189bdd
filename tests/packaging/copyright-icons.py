#!/usr/bin/env python3
"""Checks that the package's copyright file credits each symbol icon to whom app/ui/kit/icons/README.md does.

    copyright-icons.py SOURCE_DIR

The README's table names, for each icon, the Breeze icon it was copied or drawn from, or none ("own drawing in the
same style", with no Breeze icon named): those are the project's. packaging/copyright counts every file of the
folder as Breeze's (LGPL-3+) except the ones a later paragraph lists. The icons the copyright file lists must be
the project's own drawings, all of them, and name files that exist.
"""
import os
import re
import sys


def own_drawings(icons):
    """The symbols whose table row names no Breeze icon (a path such as actions/16/go-next)."""
    own, every = set(), set()
    with open(os.path.join(icons, "README.md")) as f:
        for line in f:
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if len(cells) != 2 or cells[0] in ("symbol", "---"):
                continue
            every.add(cells[0])
            if not re.search(r"\b[a-z]+/\d+/[a-z-]+", cells[1]):
                own.add(cells[0])
    return own, every


def listed_as_project(copyright_path):
    """The icon files that a Files paragraph puts under another licence than LGPL-3+."""
    with open(copyright_path) as f:
        paragraphs = f.read().split("\n\n")
    listed = set()
    for paragraph in paragraphs:
        fields = re.findall(r"^(\S[^:]*):(.*(?:\n .*)*)", paragraph, re.M)
        values = {name: value for name, value in fields}
        if "Files" not in values or values.get("License", "").strip() == "LGPL-3+":
            continue
        for path in values["Files"].split():
            match = re.fullmatch(r"app/ui/kit/icons/(.+)\.svg", path)
            if match:
                listed.add(match.group(1))
    return listed


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    icons = os.path.join(argv[1], "app/ui/kit/icons")
    own, every = own_drawings(icons)
    listed = listed_as_project(os.path.join(argv[1], "packaging/copyright"))
    files = {name[:-len(".svg")] for name in os.listdir(icons) if name.endswith(".svg")}
    failures = []
    failures += ["%s.svg is the project's own drawing, but the copyright file counts it as Breeze's" % s
                 for s in sorted(own - listed)]
    failures += ["%s.svg is listed as the project's own, but the README names the Breeze icon it comes from" % s
                 for s in sorted(listed & every - own)]
    failures += ["%s.svg is in the copyright file but not in the folder" % s for s in sorted(listed - files)]
    failures += ["%s.svg has no row in the README's table" % s for s in sorted(files - every)]
    for failure in failures:
        print("copyright-icons: " + failure)
    if failures:
        return 1
    print("copyright-icons: %d icons, %d of them the project's own drawings" % (len(files), len(own)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
