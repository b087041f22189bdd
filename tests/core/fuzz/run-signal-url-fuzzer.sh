#!/usr/bin/env bash
# Builds the signal URL intake on its own with clang and libFuzzer (address and undefined-behaviour sanitizers)
# and runs it over the seed corpus plus a bounded number of generated inputs. Any crash, sanitizer report, broken
# invariant or input slower than the timeout fails the test.
#   run-signal-url-fuzzer.sh CLANGXX WORKDIR SOURCE_DIR GENERATED_DIR RUNS SOURCE...
set -euo pipefail
clangxx=$1 work=$2 src=$3 generated=$4 runs=$5
# CI runs the given number of inputs; VO_FUZZ_RUNS asks for a longer (or shorter) run by hand.
runs="${VO_FUZZ_RUNS:-$runs}"
shift 5
mkdir -p "$work/obj" "$work/corpus"
flags=(-std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined
       -fno-sanitize-recover=undefined -I"$src" -I"$generated" $(pkg-config --cflags Qt6Core) -fPIC)
objects=()
pids=()
for file in "$src/tests/core/fuzz/SignalURLFuzzer.cpp" "$@"; do
  obj="$work/obj/$(echo "${file#"$src"/}" | tr '/' '_').o"
  objects+=("$obj")
  # Rebuild only what changed since the last run.
  if [[ ! -f "$obj" || "$file" -nt "$obj" || -n "$(find "$src/app/core" "$src/engine" "$src/platform" -name '*.h' -newer "$obj" -print -quit)" ]]; then
    "$clangxx" "${flags[@]}" -c "$file" -o "$obj" &
    pids+=($!)
  fi
done
for pid in "${pids[@]}"; do wait "$pid"; done
"$clangxx" -fsanitize=fuzzer,address,undefined "${objects[@]}" $(pkg-config --libs Qt6Core) -o "$work/signal-url-fuzzer"
cp -f "$src/tests/core/fuzz/corpus/"* "$work/corpus/"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$work"
exec ./signal-url-fuzzer -runs="$runs" -timeout=5 -max_len=1024 -seed=1 -print_final_stats=1 corpus
