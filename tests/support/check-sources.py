#!/usr/bin/env python3
"""Fails when a C++ source or a module's QML file is in the repository but in no CMakeLists.txt: the build lists
its files by name, so a file that is added but not listed would silently not be built or tested.
   check-sources.py SOURCE_DIR"""
import os
import re
import subprocess
import sys

root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
# Built by their own scripts, not by CMake targets: the libFuzzer drivers.
not_cmake = re.compile(r"^tests/[^/]+/fuzz/")
try:
    # Committed files and new ones not yet added (but not what .gitignore leaves out, such as build folders).
    tracked = subprocess.run(["git", "-C", root, "ls-files", "--cached", "--others", "--exclude-standard",
                              "*.cpp", "app/ui/*.qml", "tests/*/tst_*.qml"],
                             check=True, capture_output=True, text=True).stdout.split()
except (OSError, subprocess.CalledProcessError):
    tracked = [os.path.relpath(os.path.join(d, f), root)
               for top in ("app", "engine", "platform", "shared", "tests", "bench")
               for d, _, files in os.walk(os.path.join(root, top)) for f in files
               if f.endswith(".cpp") or (f.endswith(".qml") and d.startswith(os.path.join(root, "app", "ui")))
               or (f.startswith("tst_") and f.endswith(".qml"))]
lists = {}


def listed(path):
    folder = os.path.dirname(path)
    while True:
        cmake = os.path.join(root, folder, "CMakeLists.txt")
        if os.path.exists(cmake):
            if cmake not in lists:
                lists[cmake] = open(cmake, encoding="utf-8").read()
            name = os.path.relpath(path, folder) if folder else path
            if re.search(r"(^|[\s(/])" + re.escape(name) + r"($|[\s)])", lists[cmake]):
                return True
        if not folder:
            return False
        folder = os.path.dirname(folder)


missing = [p for p in sorted(tracked) if not not_cmake.match(p) and not listed(p)]
if missing:
    print("These files are in no CMakeLists.txt; list them in their folder's (or remove them):")
    for p in missing:
        print("  " + p)
    sys.exit(1)
print(f"check-sources: all {len(tracked)} sources are listed")
