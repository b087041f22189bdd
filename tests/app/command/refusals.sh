#!/usr/bin/env bash
# What the command says when it cannot hand its request over: a link longer than the running instance takes, and
# a folder for the instance's socket that is not this user's own. Each ends with status 1 and one clear line,
# without starting an instance.
#   refusals.sh COMMAND
set -euo pipefail
command="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/vo-refusals-XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/run" "$work/odd"
: >"$work/odd/vivad-ozuv"
export HOME="$work" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS

expect_refusal() {  # words, then the command's arguments
  local words="$1" rc=0
  shift
  timeout 60 "$command" "$@" >"$work/out" 2>"$work/err" || rc=$?
  if [ "$rc" != 1 ]; then echo "exit status $rc for: ${1:0:60}…; said: $(cat "$work/err")"; exit 1; fi
  if ! grep -q "^vivad-ozuv: .*$words" "$work/err"; then echo "expected \"$words\"; said: $(cat "$work/err")"; exit 1; fi
  if [ -e "$work/run/vivad-ozuv/instance.sock" ]; then echo "an instance was started"; exit 1; fi
}

long="vivadozuv://signal?agent=claude&name=$(head -c 17000 /dev/zero | tr '\0' a)"
expect_refusal "the link is too long (17037 bytes" "$long"
XDG_RUNTIME_DIR="$work/odd" expect_refusal "$work/odd/vivad-ozuv should be the running instance's folder but is not a folder" \
  "vivadozuv://signal?agent=claude"
echo ok
