#!/usr/bin/env bash
# First light of a glow whose OpenGL set-up the renderer had released (it keeps it 20 s after a glow), beside the
# reference band that makes its context and program at each show (`band_gl --cold`), alternated in one run on a
# private 1280x800 desktop (Xvfb with Mesa's software OpenGL, openbox, picom). It runs the reference programs'
# harness (`first`: time from the command to the first changed pixel of the top edge) from a copy whose glows are
# spaced `--gap` seconds apart (its own spacing keeps every glow but the first within the kept spell), with only
# the application's glows and the cold band. Compare `first_app_default` (and `first_app_edge`) with
# `first_gl_cold`; `first_load` gives the load average of the run.
#   bench/run-cold-first-light.sh [--floor-bin DIR] [--trials N] [--gap SECONDS]
# DIR holds the reference programs built by their build.sh (default: build/floor-bin). VO_BUILD_DIR picks the
# build folder (default: build/).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=bench/floor-harness.sh
. "$here/bench/floor-harness.sh"
build="${VO_BUILD_DIR:-$here/build}"
floorbin="$build/floor-bin"
trials=6
gap=26
while [ $# -gt 0 ]; do
  case "$1" in
    --floor-bin) floorbin="$(cd "$2" && pwd)"; shift 2 ;;
    --trials) trials="$2"; shift 2 ;;
    --gap) gap="$2"; shift 2 ;;
    *) echo "run-cold-first-light: unknown argument $1" >&2; exit 2 ;;
  esac
done
# Both numbers go into the harness's copy and its environment: whole numbers only.
for value in "$trials" "$gap"; do
  if ! [[ "$value" =~ ^[0-9]+$ ]]; then
    echo "run-cold-first-light: --trials and --gap take whole numbers" >&2
    exit 2
  fi
done
floor_harness_prepare run-cold-first-light "$floorbin"
floor_harness_copy "$floorbin" "$work" \
  "s/last_glow\[0\] + 3\.6 - mono()/last_glow[0] + $gap - mono()/" \
  's/^    names = list(kinds)$/    names = [k for k in kinds if k in ("app_edge", "app_default", "gl_cold")]/'
floor_harness_expect "$work" run-cold-first-light "last_glow[0] + $gap - mono()" '"gl_cold")]'

cmake --build "$build" --target vivad-ozuv >/dev/null
APP="$build/vivad-ozuv" TRIALS="$trials" FLOOR_RUN="$work/users" OUT="$work/out" \
  "$here/tests/support/with-display.sh" --size 1280x800 /usr/bin/python3 "$work/harness.py" first
