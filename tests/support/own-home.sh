#!/usr/bin/env bash
# Runs a test command with a home of its own: HOME and the XDG base folders (configuration, data, cache, state and
# runtime) point into a fresh temporary folder, removed afterwards. Whatever the test, the application it starts or
# the libraries under it keep there (settings, the hook script, Qt's, Mesa's and fontconfig's caches) stays out of
# the home of whoever runs the suite. Every ctest test runs through it (cmake/VivadOzuv.cmake).
#   own-home.sh COMMAND [ARGS...]
set -uo pipefail
work="$(mktemp -d "${TMPDIR:-/tmp}/vo-home-XXXXXX")" || exit 1
cleanup() {
  # A test may leave a folder it made read-only behind: made writable again, it can be removed.
  rm -rf "$work" 2>/dev/null || { chmod -R u+rwX "$work"; rm -rf "$work"; }
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_STATE_HOME="$HOME/.local/state"
export XDG_CACHE_HOME="$HOME/.cache" XDG_RUNTIME_DIR="$work/run"
# One process for all of them (a test's own start-up time counts on a busy machine); each private to the user.
mkdir -m 700 -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
# Inside a Flatpak or Snap sandbox the application takes the home from the user database, the real one, instead
# of $HOME: the tests run as if outside one.
unset FLATPAK_ID SNAP

"$@"
