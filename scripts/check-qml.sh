#!/usr/bin/env bash
# Runs qmllint on every QML module of a configured and built tree (the build's own qmllint targets, which know each
# module's imports and resources) and fails on any warning that scripts/qmllint-baseline.txt does not already hold.
# The baseline counts warnings per file and message, without line numbers, so that edits which only move a known
# warning do not fail; a new kind of warning in a file, or one more of a kind, does.
#   check-qml.sh [BUILD_DIR]            check (default build/)
#   check-qml.sh --update [BUILD_DIR]   rewrite the baseline from the current warnings
#   check-qml.sh --file VIEW=COPY [BUILD_DIR]
#                                       lint COPY, an edited copy of the view VIEW (a path under the source tree), the
#                                       way VIEW's module lints it, and check its warnings against VIEW's baseline
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
update=0
view=""
copy=""
if [ "${1:-}" = "--update" ]; then update=1; shift; fi
if [ "${1:-}" = "--file" ]; then
  if [ "$update" = 1 ]; then echo "check-qml: --update rewrites the whole baseline; give no --file" >&2; exit 2; fi
  view="${2%%=*}"; copy="$(cd "$(dirname "${2#*=}")" && pwd)/$(basename "${2#*=}")"; shift 2
fi
build="$(cd "${1:-$here/build}" && pwd)"
# Without QtQml's own type information qmllint knows neither the Qt namespace (Qt.AlignTop, Qt.PointingHandCursor)
# nor Easing, and every view would warn of them.
qml_dir="$(qtpaths6 --query QT_INSTALL_QML)"
if [ ! -f "$qml_dir/QtQml/plugins.qmltypes" ]; then
  echo "check-qml: $qml_dir/QtQml/plugins.qmltypes is missing (Debian package qml6-module-qtqml;" \
    "scripts/install-deps.sh installs it)" >&2
  exit 1
fi
baseline="$here/scripts/qmllint-baseline.txt"
log="$build/qmllint.log"
if [ -n "$view" ]; then
  log="$build/qmllint-file.log"
  # The module's own lint command (its import paths and resources), from the build, run on the copy alone.
  command="$(python3 - "$build/build.ninja" "$here/$view" <<'PY'
import sys
view = sys.argv[2]
for line in open(sys.argv[1], encoding="utf-8"):
    line = line.strip()
    if line.startswith("COMMAND = ") and "/qmllint " in line and " --json " not in line and f" {view}" in line:
        words = line[len("COMMAND = "):].split(" ")
        first = next(i for i, w in enumerate(words) if i > 0 and w.endswith(".qml"))
        print(" ".join(words[:first]))
        break
PY
)"
  if [ -z "$command" ]; then echo "check-qml: no module of $build lints $view" >&2; exit 1; fi
  (eval "$command \"\$copy\"") 2>&1 | sed "s#^\(Warning\|Error\|Critical\): $copy:#\1: $here/$view:#" >"$log" || true
else
  # Every module's lint runs even when an earlier one warns (qmllint exits non-zero on a warning).
  cmake --build "$build" --target all_qmllint -- -k 0 >"$log" 2>&1 || true
  if grep -qE '^ninja: error|unknown target' "$log"; then
    cat "$log" >&2; echo "check-qml: the build has no qmllint targets" >&2; exit 1
  fi
fi
python3 - "$here" "$log" "$baseline" "$update" "$view" <<'PY'
import collections, re, sys
root, log, baseline, update, view = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4] == "1", sys.argv[5]
found = collections.Counter()
for line in open(log, encoding="utf-8", errors="replace"):
    m = re.match(r"^(Warning|Error|Critical): (.+?):\d+:\d+: (.*)$", line.rstrip("\n"))
    if not m:
        continue
    path = m.group(2)
    if path.startswith(root + "/"):
        path = path[len(root) + 1:]
    found[f"{path}: {m.group(1)}: {m.group(3)}"] += 1
if update:
    with open(baseline, "w", encoding="utf-8") as out:
        out.write("# qmllint warnings accepted for now: count, then file and message. scripts/check-qml.sh --update\n")
        for key in sorted(found):
            out.write(f"{found[key]}\t{key}\n")
    print(f"check-qml: baseline rewritten, {sum(found.values())} warnings")
    sys.exit(0)
known = collections.Counter()
try:
    lines = open(baseline, encoding="utf-8").readlines()
except FileNotFoundError:
    lines = []
for line in lines:
    if line.startswith("#") or not line.strip():
        continue
    count, key = line.rstrip("\n").split("\t", 1)
    if view and not key.startswith(view + ": "):
        continue
    known[key] = int(count)
new = {key: n - known[key] for key, n in found.items() if n > known[key]}
gone = sum(max(0, n - found[key]) for key, n in known.items())
if gone:
    print(f"check-qml: {gone} baseline warnings are gone; scripts/check-qml.sh --update shrinks the baseline")
if new:
    print(f"check-qml: {sum(new.values())} new qmllint warnings (details in {log}):")
    for key in sorted(new):
        print(f"  {key}" + (f"  (x{new[key]})" if new[key] > 1 else ""))
    sys.exit(1)
print(f"check-qml: no new warnings ({sum(found.values())} known)")
PY
