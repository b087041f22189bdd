#!/usr/bin/env bash
# Installs what the tests need, builds everything once (Release: GCC at -O3, warnings are errors, tests and
# benchmarks included; the packaging tests install and package this same build) and runs the whole test suite.
#   test.sh [--no-sanitize]
# Then it builds the libraries below the user interface (shared, engine, platform, core, hooks, companion) and
# their unit test suites (test_shared, test_engine, test_platform, test_core, test_hooks, test_companion) with
# AddressSanitizer and UndefinedBehaviorSanitizer in a second build folder (build-sanitize/, or
# $VO_SANITIZE_BUILD_DIR) and runs those suites on the offscreen platform; their display tests run in the first
# build only. --no-sanitize leaves that out for a quicker local run. The fuzzers always run sanitized.
# Every test runs with a home of its own (tests/support/own-home.sh); the whole run is given an empty home as well,
# and anything found in it afterwards fails the run: no test writes into the home of whoever runs the suite.
# It also checks the C++ layout against .clang-format (scripts/check-format.sh) and runs qmllint over every QML
# module, failing on a warning the baseline does not hold (scripts/check-qml.sh).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sanitize=1
for arg in "$@"; do
  case "$arg" in
    --no-sanitize) sanitize=0 ;;
    *) echo "usage: test.sh [--no-sanitize]" >&2; exit 2 ;;
  esac
done
"$here/scripts/install-deps.sh"
status=0
"$here/scripts/check-format.sh" || status=1
VO_BUILD_TYPE=Release "$here/scripts/build.sh" -DVO_WARNINGS_AS_ERRORS=ON
build="${VO_BUILD_DIR:-$here/build}"
# The home the tests run under; the XDG variables are left unset so that they would fall back to it too.
suite_home="$(mktemp -d "${TMPDIR:-/tmp}/vo-suite-home-XXXXXX")"
trap 'rm -rf "$suite_home"' EXIT
under_suite_home() {
  env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME -u XDG_RUNTIME_DIR \
    HOME="$suite_home" "$@"
}
# One test per processor at a time; display tests count as two (ctest's PROCESSORS), so a small machine runs
# them one by one.
(cd "$build" && under_suite_home ctest --output-on-failure --parallel "$(nproc)" --timeout 600) || status=$?
"$here/scripts/check-qml.sh" "$build" || status=1

if [ "$sanitize" = 1 ]; then
  suites="test_shared test_engine test_platform test_core test_hooks test_companion"
  sbuild="${VO_SANITIZE_BUILD_DIR:-$here/build-sanitize}"
  # Warnings are the Release build's business; a sanitizer build sees a few false ones of its own. Compiled without
  # optimisation or debug information, either of which would cost more to compile than the tests take to run: a
  # report names the functions (frame pointers are kept); rebuild with -g for files and lines.
  VO_BUILD_DIR="$sbuild" VO_BUILD_TYPE=RelWithDebInfo VO_BUILD_TARGETS="$suites" "$here/scripts/build.sh" \
    -DVO_SANITIZE=ON -DVO_WARNINGS_AS_ERRORS=OFF -DVO_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O0 -DNDEBUG"
  export QT_QPA_PLATFORM=offscreen
  # Qt and fontconfig keep caches for the life of the process: leaks are not looked for here.
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  for suite in $suites; do
    exe="$(find "$sbuild/tests" -type f -name "$suite" -perm -u+x | head -1)"
    echo "test.sh: $suite under AddressSanitizer and UndefinedBehaviorSanitizer"
    under_suite_home "$here/tests/support/own-home.sh" "$exe" --gtest_brief=1 || status=1
  done
fi

if [ -n "$(ls -A "$suite_home")" ]; then
  echo "test.sh: the suite wrote into the home it was run with ($suite_home):" >&2
  find "$suite_home" -mindepth 1 | head -50 >&2
  status=1
fi
exit "$status"
