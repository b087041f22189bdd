#!/usr/bin/env bash
# The glow beside a desktop notification on a private 1280x800 X11 desktop (Xvfb with Mesa's software OpenGL,
# openbox, picom): first changed pixel after `vivad-ozuv URL` (screen edge alone, and the default surfaces:
# screen edge and pointer ribbon), after `notify-send` shown by dunst, and after a socket request to a resident
# minimal popup (the floor), in interleaved trials; the instance's answer to forwarded URLs while a held glow
# animates; the application's memory before, during and after its glows: what it itself holds (anonymous pages,
# its share of shared memory, swap), with the unique set size beside it for comparison. Prints a table.
#   bench/run-side-by-side.sh [--trials N] [--answers N] [--after SECONDS] [--app-log PATH]
# What the peers need (dunst, notify-send, a session bus) is in bench/debian-packages.txt and installed first
# when missing, with the desktop fixture's packages from packaging/debian-packages.txt.
# VO_BUILD_DIR picks the build folder (default: build/).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VO_BUILD_DIR:-$here/build}"
"$here/scripts/install-deps.sh" "$here/packaging/debian-packages.txt" "$here/bench/debian-packages.txt" >&2
for tool in dunst notify-send dbus-daemon; do
  if ! command -v "$tool" >/dev/null; then
    echo "run-side-by-side: $tool is missing (see bench/debian-packages.txt)" >&2
    exit 2
  fi
done
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${VO_BUILD_TYPE:-RelWithDebInfo}" \
    -DVO_BUILD_TESTS=ON -DVO_BUILD_BENCH=ON >/dev/null
fi
cmake --build "$build" --target vivad-ozuv bench_side_by_side resident_popup >/dev/null
exec env VO_FIXTURE_SIZE=1280x800 "$here/tests/support/with-display.sh" \
  "$build/bench/bench_side_by_side" --binary "$build/vivad-ozuv" --resident-popup "$build/bench/resident_popup" "$@"
