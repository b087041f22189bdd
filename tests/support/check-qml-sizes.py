#!/usr/bin/env python3
"""Fails when a studio QML file gives a width, height or size as a bare number: sizes are Theme tokens (scaled
together by Theme::sizeScale) or follow from their neighbours, so that a change of scale is one edit. The
surfaces canvas's picture is a drawing with its own geometry and is left out; 0 and 1 (nothing, a hairline, an
equal share in a layout) are not sizes, nor are outline widths (`border.width`, which stay thin at every
scale); a line that means a number on purpose says so with `// not a size`.
   check-qml-sizes.py SOURCE_DIR"""
import os
import re
import sys

root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
ui = os.path.join(root, "app", "ui")
# The picture's drawing: the laptop, its zones and the pointer, laid out in the picture's own coordinates.
drawings = {"CursorZone.qml", "LaptopLid.qml", "LaptopPictureView.qml", "NotchZone.qml", "PointingCursor.qml",
            "RibbonStroke.qml", "ScreenEdgeZone.qml", "WindowZone.qml"}
size = re.compile(r"(?<![\w.])(width|height|implicitWidth|implicitHeight|(?:Layout\.)?(?:preferred|minimum|maximum)"
                  r"(?:Width|Height)|size|side|dotSize|symbolSize|glyphSize|barHeight|tileWidth|tileHeight)\s*:\s*"
                  r"(-?\d+(?:\.\d+)?)\s*(?:$|;|//|})")
found = []
for folder, _, files in os.walk(ui):
    for name in sorted(files):
        if not name.endswith(".qml") or name in drawings:
            continue
        path = os.path.join(folder, name)
        for number, line in enumerate(open(path, encoding="utf-8"), 1):
            if "// not a size" in line:
                continue
            for match in size.finditer(line):
                if float(match.group(2)) not in (0, 1):
                    found.append(f"{os.path.relpath(path, root)}:{number}: {line.strip()}")
if found:
    print("Sizes given as bare numbers; use a Theme token (or a relation to a neighbour):")
    for f in found:
        print("  " + f)
    sys.exit(1)
print("check-qml-sizes: no bare sizes in the studio's QML")
