#!/usr/bin/env bash
# Builds the application and the companion link benchmark, then runs it inside a private network namespace with
# its own avahi-daemon, on a private X11 desktop. Arguments: the number of samples (default 20).
# VO_BUILD_DIR picks the build folder (default: build/).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VO_BUILD_DIR:-$here/build}"
cmake --build "$build" --target vivad-ozuv bench_companion_link >/dev/null
exec "$here/tests/companion/namespace/run-in-network-namespace.sh" "$here/tests/support/with-display.sh" \
  "$build/bench/bench_companion_link" "$build/vivad-ozuv" "${1:-20}"
