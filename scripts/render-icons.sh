#!/usr/bin/env bash
# Renders the application icon's finishes from their SVG sources (app/core/icons/*.svg) to the PNG sizes a Linux
# desktop asks for (app/core/icons/<finish>/<size>.png), and writes the resource list. Run after changing a source;
# the PNGs are kept in the repository so that building needs no SVG renderer. Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
icons="$here/app/core/icons"
sizes=(16 24 32 48 64 128 256 512)
qrc="$icons/icons.qrc"
{
  echo '<RCC>'
  echo '  <qresource prefix="/Icons">'
  for svg in "$icons"/*.svg; do
    finish="$(basename "$svg" .svg)"
    mkdir -p "$icons/$finish"
    for size in "${sizes[@]}"; do
      rsvg-convert -w "$size" -h "$size" "$svg" -o "$icons/$finish/$size.png"
      echo "    <file>$finish/$size.png</file>"
    done
  done
  echo '  </qresource>'
  echo '</RCC>'
} > "$qrc"
