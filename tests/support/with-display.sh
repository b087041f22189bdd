#!/usr/bin/env bash
# Runs a command inside a private X11 desktop: Xvfb (Mesa software OpenGL), the openbox window manager and,
# unless VO_FIXTURE_COMPOSITOR=0, the picom compositing manager. Everything started here is stopped on exit.
#   with-display.sh [--size WxH] COMMAND [ARGS...]
set -uo pipefail
size="${VO_FIXTURE_SIZE:-1280x800}"
if [ "${1:-}" = "--size" ]; then size="$2"; shift 2; fi

work="$(mktemp -d "${TMPDIR:-/tmp}/vo-display-XXXXXX")"
pids=()
cleanup() {
  for ((i=${#pids[@]}-1; i>=0; i--)); do kill "${pids[$i]}" 2>/dev/null; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# Each wait below polls for the server, window manager or compositor being up; the bound (two minutes) only ends
# a failing start on a busy machine.
exec 3>"$work/displayfd"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp +extension GLX +extension RANDR \
     -noreset >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 1 2400); do
  [ -s "$work/displayfd" ] && break
  sleep 0.05
done
num="$(tr -dc '0-9' <"$work/displayfd")"
if [ -z "$num" ]; then
  echo "with-display: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1
fi
export DISPLAY=":$num"
export QT_QPA_PLATFORM=xcb
export LIBGL_ALWAYS_SOFTWARE=1
export GALLIUM_DRIVER=llvmpipe
# Software OpenGL renders on as many threads as the machine has processors unless told; several fixtures run at
# once, each counted as two processors by ctest.
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY

# The desktop-switch popup would sit in the screenshots taken right after a switch: it is turned off.
sed 's|<popupTime>[0-9]*</popupTime>|<popupTime>0</popupTime>|' /etc/xdg/openbox/rc.xml >"$work/openbox-rc.xml"
openbox --sm-disable --config-file "$work/openbox-rc.xml" >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 2400); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done

if [ "${VO_FIXTURE_COMPOSITOR:-1}" != "0" ]; then
  picom --backend xrender --config /dev/null >"$work/picom.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 1 2400); do
    xwininfo -root -tree 2>/dev/null | grep -qi picom && break
    sleep 0.05
  done
  # picom registers before it paints its first frame; until then the screen is Xvfb's black, and a test's
  # "before" screenshot taken then differs from every later one. Wait for picom's own grey background.
  for _ in $(seq 1 2400); do
    case "$(import -window root -crop 1x1+0+0 -depth 8 txt:- 2>/dev/null | tail -1)" in
      *black* | "") sleep 0.05 ;;
      *) break ;;
    esac
  done
fi

"$@"
rc=$?
exit $rc
