#!/usr/bin/env bash
# Installs what is needed, builds, registers the vivadozuv:// scheme for this user and starts the application.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
build="${VO_BUILD_DIR:-$here/build}"
if [ -x "$here/scripts/install-desktop-entry.sh" ]; then
  "$here/scripts/install-desktop-entry.sh" "$build/vivad-ozuv"
fi
exec "$build/vivad-ozuv" "$@"
