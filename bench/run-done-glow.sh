#!/usr/bin/env bash
# The processor time of a whole "done" glow (signal to the renderer's idle line, application + X server +
# compositor), beside the reference band run as a one-shot program of the same length: drawn at full resolution,
# and drawn at a half and a quarter of it and scaled up (the way the application draws its screen edge: its soft
# layer at a quarter), each shaped to the band and presenting only the band. Alternated in one run on a private
# 1280x800 desktop (Xvfb with Mesa's software OpenGL, openbox, picom), from a copy of the reference programs'
# harness (`done`). Compare `done_app_done_default` and `done_app_done_edge` with the `done_gl_oneshot_*` rows.
#   bench/run-done-glow.sh [--floor-bin DIR] [--dones N]
# DIR holds the reference programs built by their build.sh (default: build/floor-bin). VO_BUILD_DIR picks the
# build folder (default: build/).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=bench/floor-harness.sh
. "$here/bench/floor-harness.sh"
build="${VO_BUILD_DIR:-$here/build}"
floorbin="$build/floor-bin"
dones=5
while [ $# -gt 0 ]; do
  case "$1" in
    --floor-bin) floorbin="$(cd "$2" && pwd)"; shift 2 ;;
    --dones) dones="$2"; shift 2 ;;
    *) echo "run-done-glow: unknown argument $1" >&2; exit 2 ;;
  esac
done
# The count goes into the harness's environment: a whole number only.
if ! [[ "$dones" =~ ^[0-9]+$ ]]; then
  echo "run-done-glow: --dones takes a whole number" >&2
  exit 2
fi
floor_harness_prepare run-done-glow "$floorbin"
# Two more one-shot rows, the band drawn at a half and a quarter of the resolution and scaled up.
floor_harness_copy "$floorbin" "$work" \
  's/^    rows = {"app_done_edge": \[\], "app_done_default": \[\], "gl_oneshot_2.2s": \[\]}$/    rows = {"app_done_edge": [], "app_done_default": [], "gl_oneshot_2.2s": [], "gl_oneshot_half_2.2s": [], "gl_oneshot_quarter_2.2s": []}/' \
  's/"--shape", "--subbuf", "--seconds", "2.2"\],/"--shape", "--subbuf", "--seconds", "2.2"] + (["--scale", "2"] if "half" in k else ["--scale", "4"] if "quarter" in k else []),/'
floor_harness_expect "$work" run-done-glow '"gl_oneshot_quarter_2.2s": []}' '["--scale", "4"] if "quarter" in k'

cmake --build "$build" --target vivad-ozuv >/dev/null
APP="$build/vivad-ozuv" DONES="$dones" FLOOR_RUN="$work/users" OUT="$work/out" \
  "$here/tests/support/with-display.sh" --size 1280x800 /usr/bin/python3 "$work/harness.py" "done"
