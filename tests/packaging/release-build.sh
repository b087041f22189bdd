#!/usr/bin/env bash
# Configures a packager's Release build (GCC at -O3, default options: warnings are not errors) and builds the
# application with every library it links; fails on any compiler warning.
#   release-build.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src="$1" build="$2"
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >"$build.configure.log" 2>&1 ||
  { cat "$build.configure.log"; exit 1; }
if ! grep -q 'VO_WARNINGS_AS_ERRORS:BOOL=OFF' "$build/CMakeCache.txt"; then
  echo "release-build: warnings are errors by default"; exit 1
fi
jobs="$(nproc)"; [ "$jobs" -gt 2 ] && jobs=2
cmake --build "$build" --parallel "$jobs" --target vivad-ozuv 2>&1 | tee "$build.log" | grep -E 'warning:|error:' || true
if grep -qE 'warning:|error:' "$build.log"; then
  echo "release-build: the Release build is not warning-free"; exit 1
fi
test -x "$build/vivad-ozuv" && test -f "$build/libvivad-ozuv-app.so"
echo "release-build: ok"
