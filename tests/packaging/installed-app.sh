#!/usr/bin/env bash
# Installs the build into a temporary prefix, starts the installed application from another folder with a
# fresh home, hands it a signal URL through the installed command and through xdg-open, and reads the record
# of the delivered signal. Also checks the command's usage answers. Runs inside tests/support/with-display.sh.
#   installed-app.sh BUILD_DIR
set -uo pipefail
build="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/vo-installed-XXXXXX")"
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "installed-app: $*" >&2; [ -f "$work/app.log" ] && sed 's/^/  app: /' "$work/app.log" >&2; exit 1; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "install failed"; }
bin="$prefix/bin/vivad-ozuv"
for f in "$bin" "$prefix/share/applications/vivad-ozuv.desktop" \
         "$prefix/share/icons/hicolor/scalable/apps/vivad-ozuv.svg" "$prefix/share/man/man1/vivad-ozuv.1.gz" \
         "$prefix/share/doc/vivad-ozuv/copyright"; do
  [ -e "$f" ] || fail "missing after install: ${f#$prefix/}"
done
ls "$prefix"/lib*/vivad-ozuv/libvivad-ozuv-app.so >/dev/null 2>&1 || fail "the application module is not installed"
grep -q "^Exec=$bin %u$" "$prefix/share/applications/vivad-ozuv.desktop" || fail "the desktop entry does not run the installed command"
desktop-file-validate "$prefix/share/applications/vivad-ozuv.desktop" || fail "the desktop entry is not valid"

export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config"
export XDG_DATA_DIRS="$prefix/share:/usr/share" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS
cd "$work"

# The command line: help is an answer, what is not understood is an error.
"$bin" --help >"$work/help.txt" 2>&1 || fail "--help did not exit 0"
grep -q '^usage: vivad-ozuv' "$work/help.txt" || fail "--help printed no usage"
"$bin" --action bogus >/dev/null 2>&1; rc=$?
[ "$rc" -eq 2 ] || fail "--action bogus exited $rc, not 2"

"$bin" >"$work/app.log" 2>&1 &
app_pid=$!
# Waits poll for what they need; the bound (three minutes) only ends a failing run on a busy machine.
deadline() { echo $((SECONDS + 180)); }
end="$(deadline)"
until [ -S "$XDG_RUNTIME_DIR/vivad-ozuv/instance.sock" ] || [ "$SECONDS" -ge "$end" ]; do sleep 0.05; done
[ -S "$XDG_RUNTIME_DIR/vivad-ozuv/instance.sock" ] || fail "the installed application did not start"

record="$XDG_DATA_HOME/Vivad Ozuv/last-signal.json"
wait_for_agent() {
  local end
  end="$(deadline)"
  until [ "$SECONDS" -ge "$end" ]; do
    grep -q "\"agent\": \"$1\"" "$record" 2>/dev/null && return 0
    sleep 0.05
  done
  return 1
}
( cd / && "$bin" 'vivadozuv://signal?agent=codex&event=done' ) || fail "the installed command could not hand over a URL"
wait_for_agent codex || fail "the signal was not recorded: $(cat "$record" 2>/dev/null)"
grep -q '"outcome": "delivered"' "$record" || fail "the signal was not delivered: $(cat "$record")"

xdg-mime default vivad-ozuv.desktop x-scheme-handler/vivadozuv
xdg-open 'vivadozuv://signal?agent=gemini&event=done' >/dev/null 2>&1 || fail "xdg-open failed"
wait_for_agent gemini || fail "xdg-open did not reach the installed application: $(cat "$record" 2>/dev/null)"
echo "installed-app: ok"
