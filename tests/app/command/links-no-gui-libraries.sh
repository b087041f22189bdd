#!/usr/bin/env bash
# The `vivad-ozuv` command that hooks run for every signal hands its URL over and ends; it must not load Qt or any
# GUI library to do so (they cost more than the whole hand-over). Only the module it loads to become the
# running instance links them.
#   links-no-gui-libraries.sh COMMAND MODULE
set -euo pipefail
command="$1" module="$2"
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
gui="$(needed "$command" | grep -E '^lib(Qt|GL|X11|xcb|icu)' || true)"
if [ -n "$gui" ]; then
  echo "the command links: $gui"; exit 1
fi
needed "$module" | grep -q '^libQt6Gui' || { echo "the module does not link Qt's GUI library"; exit 1; }
# It still answers without an instance or a display.
"$command" --version | grep -q '^vivad-ozuv '
echo "ok: $(needed "$command" | tr '\n' ' ')"
