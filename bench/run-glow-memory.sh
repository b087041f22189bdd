#!/usr/bin/env bash
# The memory the application keeps after its glows, beside what a minimal OpenGL program keeps after drawing the
# same band, on a private 1280x800 X11 desktop (Xvfb with Mesa's software OpenGL, openbox, picom):
#  - the application (a private user, its instance running): its anonymous memory and unique set size before any
#    glow, and once a held glow (screen edge and pointer ribbon) was cleared and the renderer let go of its
#    OpenGL set-up (the verbose log says so), a few seconds later;
#  - the reference band (`band_gl --cold`, from a folder of reference programs given with --floor): the same
#    figures before its first show and after three shows, each making and dropping its context and program.
# Loading the software driver maps LLVM, whose relocated data stays for the life of the process (the library
# cannot be unloaded), and the driver keeps some of what each context built: the reference pays the same.
#   bench/run-glow-memory.sh [--floor DIR] [--cycles N]
# VO_BUILD_DIR picks the build folder (default: build/).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VO_BUILD_DIR:-$here/build}"
floor=""
cycles=3
while [ $# -gt 0 ]; do
  case "$1" in
    --floor) floor="$(cd "$2" && pwd)"; shift 2 ;;
    --cycles) cycles="$2"; shift 2 ;;
    *) echo "run-glow-memory: unknown argument $1" >&2; exit 2 ;;
  esac
done
if [ -z "${VO_GLOW_MEMORY_INSIDE:-}" ]; then
  cmake --build "$build" --target vivad-ozuv >/dev/null
  exec env VO_GLOW_MEMORY_INSIDE=1 VO_FIXTURE_SIZE=1280x800 "$here/tests/support/with-display.sh" "$0" \
    ${floor:+--floor "$floor"} --cycles "$cycles"
fi

bin="$build/vivad-ozuv"
root="$(mktemp -d /tmp/vo-glow-memory-XXXXXX)"
app=""
band=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
  [ -n "$band" ] && kill "$band" 2>/dev/null && wait "$band" 2>/dev/null
  rm -rf "$root"
}
trap cleanup EXIT

# Anonymous memory and unique set size of a process, in MiB.
figures() {
  awk '/^Anonymous:/ { a = $2 } /^Private_(Clean|Dirty):/ { u += $2 }
       END { printf "%.1f %.1f\n", a / 1024, u / 1024 }' "/proc/$1/smaps_rollup"
}

mkdir -p "$root"/{home,run,config,cache} "$root/data/Vivad Ozuv"
chmod 700 "$root/run"
cat >"$root/data/Vivad Ozuv/preferences.json" <<'EOF'
{"hasCompletedOnboarding": true, "activeSurfaces": ["bezel", "pointer"],
 "eventRules": {"approval": {"id": "approval", "enabled": true, "surfaces": ["bezel", "pointer"],
                             "paletteID": "approval", "durationMs": 2600, "hapticsEnabled": false,
                             "holdUntilFocused": true}}}
EOF
app_env=(env -u DBUS_SESSION_BUS_ADDRESS HOME="$root/home" XDG_RUNTIME_DIR="$root/run"
  XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" XDG_CACHE_HOME="$root/cache" VIVAD_OZUV_VERBOSE=1)
run_app() { "${app_env[@]}" "$bin" "$@"; }
# Waits (bounded) for a line in the application's log.
wait_log() {
  for _ in $(seq 1 "$2"); do
    grep -q "$1" "$root/app.log" && return 0
    sleep 0.1
  done
  echo "run-glow-memory: the application never logged \"$1\"" >&2
  exit 1
}

"${app_env[@]}" "$bin" vivadozuv://clear 2>"$root/app.log" &
app=$! # env becomes the application
for _ in $(seq 1 300); do [ -S "$root/run/vivad-ozuv/instance.sock" ] && break; sleep 0.05; done
sleep 3
read -r app_anon0 app_uss0 < <(figures "$app")
run_app 'vivadozuv://signal?agent=codex&event=approval'
wait_log "first frame presented" 300
sleep 2
run_app vivadozuv://clear
wait_log "OpenGL context and its program are released" 600
sleep 5 # the heap is trimmed on a thread of its own after the release
read -r app_anon1 app_uss1 < <(figures "$app")

printf '%-44s %10s %10s\n' "MiB" "anonymous" "USS"
printf '%-44s %10s %10s\n' "application before its first glow" "$app_anon0" "$app_uss0"
printf '%-44s %10s %10s\n' "application after a glow, set-up released" "$app_anon1" "$app_uss1"
awk -v a="$app_anon0" -v b="$app_anon1" -v c="$app_uss0" -v d="$app_uss1" \
  'BEGIN { printf "%-44s %+10.1f %+10.1f\n", "application kept", b - a, d - c }'

if [ -z "$floor" ] || [ ! -x "$floor/band_gl" ]; then
  echo "(no reference band: pass --floor with a folder holding band_gl and popupctl)"
  exit 0
fi
sock="$root/run/band.sock"
"$floor/band_gl" --socket "$sock" --cold --shape --subbuf >"$root/band.out" 2>"$root/band.err" &
band=$!
for _ in $(seq 1 300); do grep -q ready "$root/band.out" && break; sleep 0.05; done
sleep 1
read -r ref_anon0 ref_uss0 < <(figures "$band")
for _ in $(seq 1 "$cycles"); do
  "$floor/popupctl" "$sock" show >/dev/null
  sleep 1.5
  "$floor/popupctl" "$sock" hide >/dev/null
  sleep 0.5
done
sleep 5
read -r ref_anon1 ref_uss1 < <(figures "$band")
printf '%-44s %10s %10s\n' "reference band before its first show" "$ref_anon0" "$ref_uss0"
printf '%-44s %10s %10s\n' "reference band after $cycles shows, context dropped" "$ref_anon1" "$ref_uss1"
awk -v a="$ref_anon0" -v b="$ref_anon1" -v c="$ref_uss0" -v d="$ref_uss1" \
  'BEGIN { printf "%-44s %+10.1f %+10.1f\n", "reference band kept", b - a, d - c }'
"$floor/popupctl" "$sock" quit >/dev/null || true
wait "$band" 2>/dev/null || true
band=""
