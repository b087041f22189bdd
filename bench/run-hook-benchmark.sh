#!/usr/bin/env bash
# Runs the hook script benchmark the way agent tools meet it: with a Vivad Ozuv instance running on a private X11
# desktop, every run of the hook hands its URL to the application binary, which passes it to that instance.
# Arguments go to the benchmark (see --help there). VO_BUILD_DIR picks the build folder (default: build/);
# VO_BENCH_HOOK_OPENER another opener than the application binary (for comparison).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VO_BUILD_DIR:-$here/build}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${VO_BUILD_TYPE:-RelWithDebInfo}" \
    -DVO_BUILD_TESTS=ON -DVO_BUILD_BENCH=ON >/dev/null
fi
cmake --build "$build" --target vivad-ozuv bench_hook_script >/dev/null

if [ -z "${VO_HOOK_BENCH_INSIDE:-}" ]; then
  VO_HOOK_BENCH_INSIDE=1 exec "$here/tests/support/with-display.sh" "$0" "$@"
fi

root="$(mktemp -d "${TMPDIR:-/tmp}/vo-hook-bench-XXXXXX")"
mkdir -p "$root/data" "$root/config" "$root/run"
chmod 0700 "$root/run"
export HOME="$root" XDG_DATA_HOME="$root/data" XDG_CONFIG_HOME="$root/config" XDG_RUNTIME_DIR="$root/run"
unset DBUS_SESSION_BUS_ADDRESS
"$build/vivad-ozuv" "vivadozuv://clear?agent=claude" >/dev/null 2>&1 &
app=$!
cleanup() { kill "$app" 2>/dev/null; wait "$app" 2>/dev/null; rm -rf "$root"; }
trap cleanup EXIT
for _ in $(seq 1 400); do
  [ -S "$root/run/vivad-ozuv/instance.sock" ] && break
  sleep 0.05
done
if [ ! -S "$root/run/vivad-ozuv/instance.sock" ]; then
  echo "run-hook-benchmark: the application did not open its instance socket" >&2
  exit 1
fi
sleep 2
VO_BENCH_HOOK_OPENER="${VO_BENCH_HOOK_OPENER:-$build/vivad-ozuv}" "$build/bench/bench_hook_script" "$@"
