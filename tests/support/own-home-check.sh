#!/usr/bin/env bash
# The home each test gets (own-home.sh): HOME and every XDG base folder point into one fresh folder that is not the
# caller's, the runtime folder is private, two runs get different homes, a sandbox's variables do not reach the
# test, the command's exit status comes back, and nothing is left behind, read-only folders included. And every
# test of the project is registered through it: no CMakeLists.txt calls add_test itself.
#   own-home-check.sh OWN_HOME_SCRIPT SOURCE_DIR
set -uo pipefail
own_home="$1"
source_dir="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/vo-own-home-check-XXXXXX")"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The caller's own folders, to be left alone.
caller="$work/caller"
mkdir -p "$caller"
export HOME="$caller" XDG_CONFIG_HOME="$caller/config" XDG_DATA_HOME="$caller/data" XDG_CACHE_HOME="$caller/cache"
export XDG_STATE_HOME="$caller/state" XDG_RUNTIME_DIR="$caller/run" FLATPAK_ID=org.example.Sandbox SNAP=/snap/x

# What a test sees: its variables, whether each folder exists, the runtime folder's mode; it then writes into
# each folder and leaves a read-only folder behind.
probe='
for v in HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_RUNTIME_DIR; do
  eval "d=\$$v"; echo "$v=$d"; [ -d "$d" ] || echo "missing $v"; touch "$d/written"
done
echo "runtime-mode=$(stat -c %a "$XDG_RUNTIME_DIR")"
echo "sandbox=${FLATPAK_ID:-}${SNAP:-}"
mkdir -p "$HOME/locked/inner" && touch "$HOME/locked/inner/file" && chmod a-w "$HOME/locked/inner" "$HOME/locked"
exit 7'
"$own_home" /bin/sh -c "$probe" >"$work/first" 2>&1
rc=$?
[ "$rc" = 7 ] || fail "the command's exit status came back as $rc, not 7"
"$own_home" /bin/sh -c "$probe" >"$work/second" 2>&1

home="$(sed -n 's/^HOME=//p' "$work/first")"
[ -n "$home" ] || fail "no HOME: $(cat "$work/first")"
case "$home" in "$caller"*) fail "HOME is the caller's: $home" ;; esac
for v in XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_RUNTIME_DIR; do
  d="$(sed -n "s/^$v=//p" "$work/first")"
  # All of them share the fresh folder that holds HOME.
  case "$d" in "$(dirname "$home")"/*) ;; *) fail "$v=$d is not beside HOME=$home" ;; esac
done
grep -q '^missing' "$work/first" && fail "folders missing: $(grep '^missing' "$work/first")"
grep -q '^runtime-mode=700$' "$work/first" || fail "runtime folder: $(grep runtime-mode "$work/first")"
grep -q '^sandbox=$' "$work/first" || fail "a sandbox's variables reached the test: $(grep sandbox "$work/first")"
[ "$home" != "$(sed -n 's/^HOME=//p' "$work/second")" ] || fail "two runs shared the home $home"
[ -e "$(dirname "$home")" ] && fail "the fresh folder $(dirname "$home") was left behind"
[ -z "$(ls -A "$caller")" ] || fail "the caller's home was written: $(ls -A "$caller")"

bare="$(grep -rnE --include=CMakeLists.txt '^[[:space:]]*add_test[[:space:]]*\(' "$source_dir" | grep -v "^$source_dir/build")"
[ -z "$bare" ] || fail "tests registered without a home of their own (use vo_add_test): $bare"

[ "$failures" = 0 ] && echo "own-home: every check passed"
[ "$failures" = 0 ]
