#!/usr/bin/env python3
"""Checks that the manual page says what the command's --help says.

    manual-page.py COMMAND MANUAL_PAGE

The page is rendered as plain text (groff, one line per paragraph). Its SYNOPSIS must hold the usage lines of
`COMMAND --help`, one for one, and its DESCRIPTION the text that follows them, word for word (line breaks and
spacing aside). Exits 0 when both match; 1, showing the difference, otherwise.
"""
import difflib
import os
import subprocess
import sys


def rendered_sections(page):
    # A line length no paragraph reaches, no hyphenation (the page turns it off) and no bold or underline: the
    # text as the reader sees it, one paragraph per line.
    env = dict(os.environ, LC_ALL="C.UTF-8")
    text = subprocess.run(["groff", "-man", "-Tutf8", "-rLL=1000n", "-P-cbou", page], check=True,
                          capture_output=True, text=True, env=env).stdout
    sections, current = {}, None
    for line in text.splitlines():
        if line and not line[0].isspace():
            current = line.strip()
            sections.setdefault(current, [])
        elif current is not None and line.strip():
            sections[current].append(" ".join(line.split()))
    return sections


def help_parts(command):
    result = subprocess.run([command, "--help"], capture_output=True, text=True)
    if result.returncode != 0:
        raise SystemExit("manual-page: %s --help exited %d" % (command, result.returncode))
    lines = result.stdout.splitlines()
    blank = lines.index("") if "" in lines else len(lines)
    usage = [" ".join(line.split()) for line in lines[:blank]]
    if not usage or not usage[0].startswith("usage: "):
        raise SystemExit("manual-page: --help printed no usage line: %r" % result.stdout[:200])
    usage[0] = usage[0][len("usage: "):]
    return usage, " ".join(lines[blank:]).split()


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    command, page = argv[1], argv[2]
    usage, body = help_parts(command)
    sections = rendered_sections(page)
    failures = []
    for name, expected, found in (("SYNOPSIS", usage, sections.get("SYNOPSIS")),
                                  ("DESCRIPTION", body, " ".join(sections.get("DESCRIPTION", [])).split())):
        if found is None:
            failures.append("the page has no %s section" % name)
        elif found != expected:
            diff = difflib.unified_diff(expected, found, "--help", "manual page", lineterm="", n=2)
            failures.append("%s differs from --help:\n%s" % (name, "\n".join(diff)))
    for failure in failures:
        print("manual-page: " + failure)
    if failures:
        return 1
    print("manual-page: SYNOPSIS and DESCRIPTION say what --help says")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
