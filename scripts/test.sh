#!/usr/bin/env bash
# Installs what the tests need, builds everything (warnings are errors here) and runs the whole test suite.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" -DVO_WARNINGS_AS_ERRORS=ON
build="${VO_BUILD_DIR:-$here/build}"
cd "$build"
exec ctest --output-on-failure --parallel "$(nproc)" --timeout 600
