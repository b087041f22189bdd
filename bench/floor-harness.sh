# shellcheck shell=bash
# Sourced by the benchmarks that run the reference programs' harness from a copy with a few lines changed.

# floor_harness_prepare NAME FLOORBIN
# Exits unless FLOORBIN holds the reference programs; sets `work` to a new folder that goes when the script ends.
floor_harness_prepare() {
  local name="$1" floorbin="$2"
  if [ ! -x "$floorbin/band_gl" ] || [ ! -f "$floorbin/harness.py" ]; then
    echo "$name: no reference programs in $floorbin (build them with their build.sh)" >&2
    exit 2
  fi
  work="$(mktemp -d "/tmp/vo-$name-XXXXXX")"
  # shellcheck disable=SC2064 # the folder is known now
  trap "rm -rf '$work'" EXIT
}

# floor_harness_copy FLOORBIN WORK SED_EXPRESSION...
# Links the reference programs into WORK (the harness finds them beside itself) and writes WORK/harness.py, the
# harness with the sed expressions applied.
floor_harness_copy() {
  local floorbin="$1" work="$2"
  shift 2
  local f expressions=()
  for f in "$floorbin"/*; do ln -s "$f" "$work/"; done
  rm "$work/harness.py"
  for f in "$@"; do expressions+=(-e "$f"); done
  sed "${expressions[@]}" "$floorbin/harness.py" >"$work/harness.py"
}

# floor_harness_expect WORK NAME TEXT...
# Exits unless the copy holds every text: a harness that changed upstream is not run half-edited.
floor_harness_expect() {
  local work="$1" name="$2"
  shift 2
  local text
  for text in "$@"; do
    if ! grep -qF -- "$text" "$work/harness.py"; then
      echo "$name: the harness no longer reads as expected; nothing was run" >&2
      exit 1
    fi
  done
}
