#!/usr/bin/env bash
# `vivad-ozuv` with no arguments, the application running, to the studio on screen, beside the same command
# opening a minimal resident Qt Quick window, on a private 1280x800 X11 desktop (Xvfb with Mesa's software
# OpenGL, openbox, picom), in alternating trials: the command's end, the window's first frame and its whole
# picture, medians. Prints a table.
#   bench/run-studio-command.sh [--trials N]
# VO_BUILD_DIR picks the build folder (default: build/).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VO_BUILD_DIR:-$here/build}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${VO_BUILD_TYPE:-RelWithDebInfo}" \
    -DVO_BUILD_TESTS=ON -DVO_BUILD_BENCH=ON >/dev/null
fi
cmake --build "$build" --target vivad-ozuv bench_studio_command resident_quick_window >/dev/null
exec env VO_FIXTURE_SIZE=1280x800 "$here/tests/support/with-display.sh" \
  "$build/bench/bench_studio_command" --binary "$build/vivad-ozuv" \
  --resident "$build/bench/resident_quick_window" "$@"
