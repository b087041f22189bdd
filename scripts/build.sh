#!/usr/bin/env bash
# Configures and builds the project into build/ (or $VO_BUILD_DIR), the test suite and the benchmarks included.
# Arguments go to CMake's configure step after this script's own (-DVO_BUILD_BENCH=OFF, say, leaves the benchmarks
# out); VO_BUILD_TARGETS (space-separated) builds only those targets instead of everything.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VO_BUILD_DIR:-$here/build}"
# ccache, when installed, serves what an earlier build compiled (this clone's or another's);
# CMAKE_CXX_COMPILER_LAUNCHER in the environment chooses another launcher or none.
launcher=()
if [ -z "${CMAKE_CXX_COMPILER_LAUNCHER+set}" ] && command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  # Paths inside the clone count relative to it, so that another clone of the same sources finds them cached.
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$here}"
fi
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${VO_BUILD_TYPE:-Release}" -DVO_BUILD_TESTS=ON \
  -DVO_BUILD_BENCH=ON "${launcher[@]}" "$@" >/dev/null
targets=()
for t in ${VO_BUILD_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"
