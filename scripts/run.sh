#!/usr/bin/env bash
# Installs what is needed, builds the application (not the tests), registers the vivadozuv:// scheme and the
# `vivad-ozuv` command for this user, and runs the application in this terminal (Ctrl+C or Quit ends it).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/install-deps.sh"
VO_BUILD_TARGETS="vivad-ozuv" "$here/scripts/build.sh"
build="${VO_BUILD_DIR:-$here/build}"
"$here/scripts/install-desktop-entry.sh" "$build/vivad-ozuv"
exec "$build/vivad-ozuv" "$@"
