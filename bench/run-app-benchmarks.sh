#!/usr/bin/env bash
# Builds the application and its benchmark, then runs the benchmark on a private X11 desktop (Xvfb with Mesa's
# software OpenGL, openbox, picom) and prints a table. Arguments go to the benchmark (see --help there), e.g.
#   bench/run-app-benchmarks.sh --glows 10 --cold 5 --idle 10
# VO_BUILD_DIR picks the build folder (default: build/); VO_BENCH_ECHO=1 echoes the application's log.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VO_BUILD_DIR:-$here/build}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${VO_BUILD_TYPE:-RelWithDebInfo}" \
    -DVO_BUILD_TESTS=ON -DVO_BUILD_BENCH=ON >/dev/null
fi
cmake --build "$build" --target vivad-ozuv bench_application >/dev/null
exec "$here/tests/support/with-display.sh" "$build/bench/bench_application" --binary "$build/vivad-ozuv" "$@"
