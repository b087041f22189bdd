#!/usr/bin/env bash
# Derives what the packaged application really needs at run time and checks the package's Depends against it.
# Unpacks the .deb, starts the application from it with a fresh home, opens the studio and plays a glow, and
# meanwhile records every file the process maps or holds open (shared libraries, plugins, fonts) and every QML
# module folder it imports. Each file is mapped to the Debian package that owns it (depends-closure.py); a
# package the Depends do not bring in, directly or through a dependency, fails the test, and so does an entry of
# Depends whose files the application does not use. The check itself is then shown to fail when one of the
# packages the application loads is taken out of Depends, and when a package it does not load is added.
# Runs inside tests/support/with-display.sh.
#   runtime-depends.sh PACKAGE_DIR
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
deb="$(ls "$1"/vivad-ozuv_*.deb 2>/dev/null | head -1)"
work="$(mktemp -d "${TMPDIR:-/tmp}/vo-rundeps-XXXXXX")"
app_pid="" sampler_pid=""
cleanup() {
  [ -n "$sampler_pid" ] && kill "$sampler_pid" 2>/dev/null && wait "$sampler_pid" 2>/dev/null
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "runtime-depends: $*" >&2; [ -f "$work/app.log" ] && tail -40 "$work/app.log" | sed 's/^/  app: /' >&2; exit 1; }
# Waits (polling) until the command succeeds; the bound only ends a failed run, it is not a timing the test needs.
wait_for() {
  local what="$1"; shift
  local end=$((SECONDS + ${VO_WAIT_LIMIT:-180}))
  until "$@" >/dev/null 2>&1; do
    [ -n "$app_pid" ] && ! kill -0 "$app_pid" 2>/dev/null && fail "the application exited while waiting for $what"
    [ "$SECONDS" -ge "$end" ] && fail "timed out waiting for $what"
    sleep 0.1
  done
}

[ -n "$deb" ] || fail "no package in $1"
root="$work/root"
dpkg-deb -x "$deb" "$root" || fail "could not unpack $deb"
bin="$root/usr/bin/vivad-ozuv"
depends="$(dpkg-deb -f "$deb" Depends)"

export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config"
export XDG_DATA_DIRS="$root/usr/share:/usr/share" XDG_RUNTIME_DIR="$work/run"
# Every QML import the engine resolves is logged with the folder it came from.
export QT_LOGGING_RULES="qt.qml.import.debug=true"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME/Vivad Ozuv" && chmod 700 "$XDG_RUNTIME_DIR"
# A user past the first-run walk (the studio opens on its rooms) with the surfaces an approval glows on.
echo '{"hasCompletedOnboarding": true, "activeSurfaces": ["bezel", "notch", "pointer"]}' >"$XDG_DATA_HOME/Vivad Ozuv/preferences.json"
unset DBUS_SESSION_BUS_ADDRESS
cd "$work" || exit 1

"$bin" >"$work/app.log" 2>&1 &
app_pid=$!
# Everything the process maps or holds open, sampled for as long as it runs (a library may be let go again,
# as the renderer's OpenGL driver is after an idle spell).
(
  while kill -0 "$app_pid" 2>/dev/null; do
    awk '$6 ~ /^\// { print $6 }' "/proc/$app_pid/maps" 2>/dev/null
    for fd in /proc/"$app_pid"/fd/*; do readlink "$fd" 2>/dev/null; done | grep '^/' || true
    sleep 0.2
  done | awk '!seen[$0]++ { print; fflush() }' >"$work/sampled.txt"
) &
sampler_pid=$!

socket="$XDG_RUNTIME_DIR/vivad-ozuv/instance.sock"
wait_for "the application to listen" test -S "$socket"
"$bin" --action open-studio || fail "the studio could not be asked for"
wait_for "the studio window" xdotool search --onlyvisible --name '^Vivad Ozuv$'
# An approval: its glow is held until it is seen to, so it stays up for as long as this takes.
"$bin" 'vivadozuv://signal?agent=claude&event=approval' || fail "the signal could not be handed over"
wait_for "the glow's overlay" xdotool search --onlyvisible --name '^vivad-ozuv:'
# The studio is made after its window's first frame, and its other rooms after that, while their code may still be
# read: a window on screen does not mean its modules are loaded. The files of the packages the studio's rooms load
# (each shown below to be one the check needs) mark them made.
studio_made() {
  grep -q '/qt6/qml/Qt/labs/folderlistmodel/' "$work/sampled.txt" && grep -q '/qt6/qml/QtQuick/Controls/' "$work/sampled.txt" &&
    grep -q '/fonts/opentype/inter/' "$work/sampled.txt"
}
wait_for "the studio's rooms" studio_made
# Once both are on screen, let the sampler see a few more rounds of a process that has stopped loading.
count_sampled() { sort -u "$work/sampled.txt" 2>/dev/null | wc -l; }
stable=0 last=-1
until [ "$stable" -ge 5 ]; do
  sleep 0.5
  now="$(count_sampled)"
  if [ "$now" = "$last" ]; then stable=$((stable + 1)); else stable=0; last="$now"; fi
done
kill "$app_pid" 2>/dev/null; wait "$app_pid" 2>/dev/null; app_pid=""
wait "$sampler_pid" 2>/dev/null; sampler_pid=""

# The files, plus the qmldir of every QML module folder the log names and of every mapped QML plugin.
{
  grep -v '^/\(dev\|proc\|sys\|memfd:\)' "$work/sampled.txt" | grep -v ' (deleted)$'
  grep -o '"/[^"]*/qt6/qml/[^"]*"' "$work/app.log" | tr -d '"' | while read -r p; do
    if [ -d "$p" ]; then [ -f "$p/qmldir" ] && echo "$p/qmldir"; elif [ -f "$p" ]; then echo "$p"; fi
  done
  grep '/qt6/qml/.*\.so$' "$work/sampled.txt" | while read -r p; do
    [ -f "$(dirname "$p")/qmldir" ] && echo "$(dirname "$p")/qmldir"
  done
  # Programs the application starts by name: xdg-open opens links, folders and the releases page. This run opens
  # none of them, so they count as used here.
  for program in xdg-open; do
    command -v "$program" || echo "/nonexistent/$program"
  done
} | sort -u >"$work/used.txt"
grep -q '^/nonexistent/' "$work/used.txt" && fail "not installed here: $(grep '^/nonexistent/' "$work/used.txt")"
grep -q 'libQt6Quick\.so' "$work/used.txt" || fail "the sampler saw no Qt Quick: $(head -5 "$work/used.txt")"
echo "runtime-depends: $(wc -l <"$work/used.txt") files used; Depends: $depends"

"$here/depends-closure.py" "$depends" "$work/used.txt" "$root" ||
  fail "the package's Depends are not what the application loads"

# The check must catch a runtime package taken out of Depends: each of these is loaded, and nothing else in
# Depends brings it in.
for package in qml6-module-qt-labs-folderlistmodel fonts-inter qml6-module-qtquick-controls; do
  trimmed="$(echo "$depends" | tr ',' '\n' | sed 's/^ *//' | grep -vx "$package" | paste -sd, | sed 's/,/, /g')"
  [ "$trimmed" != "$(echo "$depends" | sed 's/, */, /g')" ] || fail "$package is not in Depends at all"
  if out="$("$here/depends-closure.py" "$trimmed" "$work/used.txt" "$root")"; then
    fail "the check passed with $package taken out of Depends"
  fi
  grep -q "$package is not in Depends" <<<"$out" || fail "the check did not name $package: $out"
  echo "runtime-depends: without $package the check fails as it must: $(grep -m1 "$package is not" <<<"$out")"
done
# ... and a package in Depends that the application does not load: the X11 platform plugin is in libqt6gui6, this
# one holds only others.
if out="$("$here/depends-closure.py" "$depends, qt6-qpa-plugins" "$work/used.txt" "$root")"; then
  fail "the check passed with qt6-qpa-plugins added to Depends"
fi
grep -q "qt6-qpa-plugins is in Depends, but" <<<"$out" || fail "the check did not name qt6-qpa-plugins: $out"
echo "runtime-depends: with qt6-qpa-plugins added the check fails as it must: $(grep -m1 "qt6-qpa-plugins is" <<<"$out")"
echo "runtime-depends: ok"
