#!/usr/bin/env bash
# Configures and builds the project into build/ (or $VO_BUILD_DIR). Arguments go to CMake's configure step;
# VO_BUILD_TARGETS (space-separated) builds only those targets instead of everything.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VO_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${VO_BUILD_TYPE:-Release}" "$@" >/dev/null
targets=()
for t in ${VO_BUILD_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"
