#!/usr/bin/env bash
# Runs qmllint on every QML module of a configured and built tree (the build's own qmllint targets, which know each
# module's imports and resources) and fails on any warning that scripts/qmllint-baseline.txt does not already hold.
# The baseline counts warnings per file and message, without line numbers, so that edits which only move a known
# warning do not fail; a new kind of warning in a file, or one more of a kind, does.
#   check-qml.sh [BUILD_DIR]            check (default build/)
#   check-qml.sh --update [BUILD_DIR]   rewrite the baseline from the current warnings
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
update=0
if [ "${1:-}" = "--update" ]; then update=1; shift; fi
build="$(cd "${1:-$here/build}" && pwd)"
baseline="$here/scripts/qmllint-baseline.txt"
log="$build/qmllint.log"
# Every module's lint runs even when an earlier one warns (qmllint exits non-zero on a warning).
cmake --build "$build" --target all_qmllint -- -k 0 >"$log" 2>&1 || true
if grep -qE '^ninja: error|unknown target' "$log"; then
  cat "$log" >&2; echo "check-qml: the build has no qmllint targets" >&2; exit 1
fi
python3 - "$here" "$log" "$baseline" "$update" <<'PY'
import collections, re, sys
root, log, baseline, update = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4] == "1"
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
