#!/usr/bin/env bash
# The command without a graphical session: starting the application says so plainly and fails (no abort, no core
# dump), and so does a trigger that nothing can take; handing a link to a running instance needs no display.
#   without-display.sh COMMAND
set -uo pipefail
command="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/vo-nodisplay-XXXXXX")"
instance=""
cleanup() {
  [ -n "$instance" ] && kill "$instance" 2>/dev/null && wait "$instance" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
unset DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect NAME STATUS PATTERN COMMAND...: the exit status and a pattern of standard error (or "-" for none).
expect() {
  local name="$1" status="$2" pattern="$3"; shift 3
  "$@" >"$work/out" 2>"$work/err" </dev/null
  local rc=$?
  [ "$rc" = "$status" ] || fail "$name: exit status $rc, expected $status ($(cat "$work/err"))"
  if [ "$pattern" != "-" ] && ! grep -q "$pattern" "$work/err"; then
    fail "$name: standard error lacks '$pattern': $(cat "$work/err")"
  fi
  if grep -q "Signal sent" "$work/out"; then fail "$name: reported a signal sent"; fi
}

nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY)
expect "launch without a display" 1 "no graphical session was found" "${nodisplay[@]}" "$command"
expect "a link without a display" 1 "no graphical session was found" \
  "${nodisplay[@]}" "$command" "vivadozuv://signal?agent=claude&event=done"
expect "trigger without a display" 1 "could not be reached" "${nodisplay[@]}" "$command" trigger claude done
grep -q "no graphical session was found" "$work/err" || fail "trigger without a display: the reason is not given"
# A Wayland session without XWayland: the application needs an X11 display, and says so instead of letting the
# toolkit abort.
wayland=(env -u DISPLAY WAYLAND_DISPLAY=wayland-0)
expect "launch in a Wayland session without XWayland" 1 "needs an X11 display" "${wayland[@]}" "$command"
grep -q "XWayland" "$work/err" || fail "Wayland without XWayland: XWayland is not named: $(cat "$work/err")"
expect "a link in a Wayland session without XWayland" 1 "needs an X11 display" \
  "${wayland[@]}" "$command" "vivadozuv://signal?agent=claude&event=done"
expect "trigger in a Wayland session without XWayland" 1 "could not be reached" "${wayland[@]}" "$command" trigger claude done
grep -q "needs an X11 display" "$work/err" || fail "trigger in a Wayland session: the reason is not given"
# A display that is named but does not answer is no graphical session either.
expect "launch with a display that does not answer" 1 "no graphical session was found" \
  env -u WAYLAND_DISPLAY DISPLAY=:987 "$command"
[ -e "$work/run/vivad-ozuv/instance.sock" ] && fail "a failed launch left a socket behind"

# With an instance running (here one that draws offscreen), handing over needs no display at all.
QT_QPA_PLATFORM=offscreen "$command" "vivadozuv://clear?agent=claude" >/dev/null 2>&1 &
instance=$!
for _ in $(seq 1 600); do
  [ -S "$work/run/vivad-ozuv/instance.sock" ] && break
  sleep 0.1
done
[ -S "$work/run/vivad-ozuv/instance.sock" ] || fail "the offscreen instance did not start"
expect "a link to the running instance" 0 - "${nodisplay[@]}" "$command" "vivadozuv://signal?agent=claude&event=done"
expect "a link to the running instance from a Wayland session without XWayland" 0 - \
  "${wayland[@]}" "$command" "vivadozuv://signal?agent=claude&event=done"
"${nodisplay[@]}" "$command" trigger claude finished >"$work/out" 2>"$work/err"
rc=$?
[ "$rc" = 0 ] || fail "trigger to the running instance: exit status $rc ($(cat "$work/err"))"
grep -qx "Signal sent to Vivad Ozuv." "$work/out" || fail "trigger to the running instance: $(cat "$work/out")"

[ "$failures" = 0 ] || exit 1
echo "ok: without a display the command says so, and hands links to a running instance"
