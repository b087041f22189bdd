#!/usr/bin/env bash
# Checks that every C++ source and header in the repository is laid out as .clang-format says, with Debian 12's
# clang-format 14 (another version lays out some lines differently). Lists the files that are not and fails.
#   check-format.sh          check
#   check-format.sh --fix    reformat them in place
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
fix=0
case "${1:-}" in
  --fix) fix=1 ;;
  "") ;;
  *) echo "usage: check-format.sh [--fix]" >&2; exit 2 ;;
esac
format="$(command -v clang-format-14 || true)"
if [ -z "$format" ]; then
  echo "check-format: clang-format-14 is not installed (apt-get install clang-format-14)" >&2
  exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find app engine platform shared tests bench -name '*.cpp' -o -name '*.h' | sort)
fi
if [ "$fix" = 1 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$format" -i
  exit 0
fi
# One line of complaint per line that would change: "FILE:LINE:COL: error: code should be clang-formatted".
complaints="$(printf '%s\0' "${files[@]}" | xargs -0 -n 100 "$format" --dry-run --Werror 2>&1 >/dev/null || true)"
mapfile -t unformatted < <(grep -oE '^[^:]+:[0-9]+:[0-9]+: error' <<<"$complaints" | cut -d: -f1 | sort -u)
if [ -n "$complaints" ] && [ ${#unformatted[@]} -eq 0 ]; then
  echo "$complaints" >&2; exit 1
fi
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "check-format: ${#unformatted[@]} of ${#files[@]} files are not formatted (scripts/check-format.sh --fix):"
  printf '  %s\n' "${unformatted[@]}"
  exit 1
fi
echo "check-format: all ${#files[@]} files formatted"
