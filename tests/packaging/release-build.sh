#!/usr/bin/env bash
# A packager's Release build (GCC at -O3, default options: warnings are not errors, no tests or benchmarks) must
# configure on a machine without GoogleTest and Google Benchmark and build the application with every library it
# links, free of compiler warnings. CMake is told here that those two cannot be found.
#
# The test command's own build is that Release build with warnings made errors (scripts/test.sh), so when the
# build under test is configured that way its success already proves the point: then only the packager's default
# options are checked (a configure, no compile) and the build under test is not compiled a second time. Any other
# build under test (a developer's RelWithDebInfo tree, say) gets the full separate Release compile.
#   release-build.sh SOURCE_DIR BUILD_UNDER_TEST SCRATCH_DIR
set -euo pipefail
src="$1" tested="$2" build="$3"
mkdir -p "$build"
# What an earlier run chose is forgotten: the defaults are under test. What it compiled is kept.
rm -f "$build/CMakeCache.txt"
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$build.configure.log" 2>&1 ||
  { cat "$build.configure.log"; echo "release-build: does not configure without the test libraries"; exit 1; }
cache_value() { sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"; }
for option in VO_BUILD_TESTS VO_BUILD_BENCH; do
  [ "$(cache_value "$build" "$option")" = OFF ] || { echo "release-build: $option is on by default"; exit 1; }
done
if [ "$(cache_value "$build" VO_WARNINGS_AS_ERRORS)" != OFF ]; then
  echo "release-build: warnings are errors by default"; exit 1
fi
case " $(cache_value "$build" CMAKE_CXX_FLAGS_RELEASE) " in
  *" -O3 "*) ;;
  *) echo "release-build: the Release flags are not -O3: $(cache_value "$build" CMAKE_CXX_FLAGS_RELEASE)"; exit 1 ;;
esac

same_as_packager=1
for key in CMAKE_BUILD_TYPE CMAKE_CXX_COMPILER CMAKE_CXX_FLAGS CMAKE_CXX_FLAGS_RELEASE CMAKE_C_FLAGS_RELEASE VO_UNITY_BUILD; do
  [ "$(cache_value "$tested" "$key")" = "$(cache_value "$build" "$key")" ] || same_as_packager=0
done
if [ "$same_as_packager" = 1 ] && [ "$(cache_value "$tested" VO_WARNINGS_AS_ERRORS)" = ON ]; then
  test -x "$tested/vivad-ozuv" && test -f "$tested/libvivad-ozuv-app.so" ||
    { echo "release-build: the build under test holds no application"; exit 1; }
  echo "release-build: ok (the build under test is the Release build with warnings as errors)"
  exit 0
fi

echo "release-build: the build under test is not a Release build with warnings as errors; compiling one"
jobs="$(nproc)"; [ "$jobs" -gt 2 ] && jobs=2
cmake --build "$build" --parallel "$jobs" 2>&1 | tee "$build.log" | grep -E 'warning:|error:' || true
if grep -qE 'warning:|error:' "$build.log"; then
  echo "release-build: the Release build is not warning-free"; exit 1
fi
test -x "$build/vivad-ozuv" && test -f "$build/libvivad-ozuv-app.so"
echo "release-build: ok"
