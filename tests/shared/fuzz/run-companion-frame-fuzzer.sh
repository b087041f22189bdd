#!/usr/bin/env bash
# Builds the companion's wire code on its own with clang and libFuzzer (address and undefined-behaviour
# sanitizers) and runs it over the seed corpus plus a bounded number of generated inputs. Any crash, sanitizer
# report, broken invariant or input slower than the timeout fails the test.
#   run-companion-frame-fuzzer.sh CLANGXX WORKDIR SOURCE_DIR RUNS
set -euo pipefail
clangxx=$1 work=$2 src=$3 runs=$4
# CI runs the given number of inputs; VO_FUZZ_RUNS asks for a longer (or shorter) run by hand.
runs="${VO_FUZZ_RUNS:-$runs}"
mkdir -p "$work/corpus"
"$clangxx" -std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined \
  -fno-sanitize-recover=undefined -I"$src" $(pkg-config --cflags Qt6Core) -fPIC \
  "$src/tests/shared/fuzz/CompanionFrameFuzzer.cpp" "$src/shared/CompanionWire.cpp" "$src/shared/CompanionFraming.cpp" \
  $(pkg-config --libs Qt6Core) -o "$work/companion-frame-fuzzer"
cp -f "$src/tests/shared/fuzz/corpus/"* "$work/corpus/"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$work"
exec ./companion-frame-fuzzer -runs="$runs" -timeout=5 -max_len=4096 -seed=1 -print_final_stats=1 corpus
