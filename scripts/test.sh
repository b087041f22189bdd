#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs the whole test suite.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
build="${VO_BUILD_DIR:-$here/build}"
cd "$build"
exec ctest --output-on-failure --parallel "$(nproc)" --timeout 600
