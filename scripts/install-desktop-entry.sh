#!/usr/bin/env bash
# Installs the desktop entry and icon for the current user and makes Vivad Ozuv the handler of vivadozuv:// links.
#   install-desktop-entry.sh /absolute/path/to/vivad-ozuv
set -euo pipefail
bin="$(readlink -f "${1:?path to the vivad-ozuv binary}")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
data="${XDG_DATA_HOME:-$HOME/.local/share}"
apps="$data/applications"
icons="$data/icons/hicolor"
mkdir -p "$apps" "$icons/scalable/apps"
# A plain path goes into Exec= as it is (the generic xdg-open reads it literally); one with blanks or other
# reserved characters is quoted as desktop entries require.
case "$bin" in
  *[[:space:]\"\`\$\\\']*)
    exec_path="\"$(printf '%s' "$bin" | sed 's/[\\"`$]/\\\\&/g')\"" ;;
  *) exec_path="$bin" ;;
esac
tmp="$(mktemp "$apps/.vivad-ozuv.XXXXXX")"
VO_EXEC="$exec_path" awk '{ while ((i = index($0, "@BIN@")) > 0) $0 = substr($0, 1, i - 1) ENVIRON["VO_EXEC"] substr($0, i + 5); print }' \
  "$here/packaging/vivad-ozuv.desktop.in" >"$tmp"
chmod 644 "$tmp"
mv -f "$tmp" "$apps/vivad-ozuv.desktop"
# The default finish is the application's icon in the menus.
cp -f "$here/app/core/icons/hermes-glass.svg" "$icons/scalable/apps/vivad-ozuv.svg"
for png in "$here"/app/core/icons/hermes-glass/*.png; do
  size="$(basename "$png" .png)"
  mkdir -p "$icons/${size}x${size}/apps"
  cp -f "$png" "$icons/${size}x${size}/apps/vivad-ozuv.png"
done
if command -v update-desktop-database >/dev/null 2>&1; then update-desktop-database -q "$apps" || true; fi
if command -v xdg-mime >/dev/null 2>&1; then xdg-mime default vivad-ozuv.desktop x-scheme-handler/vivadozuv || true; fi
# The command itself, for hooks, scripts and the examples of the README: ~/.local/bin is on Debian's PATH
# from the next login on (a login shell adds it when the folder exists).
bindir="$HOME/.local/bin"
mkdir -p "$bindir"
ln -sfn "$bin" "$bindir/vivad-ozuv"
echo "install-desktop-entry: $apps/vivad-ozuv.desktop -> $bin"
echo "install-desktop-entry: $bindir/vivad-ozuv -> $bin"
case ":$PATH:" in
  *":$bindir:"*) ;;
  *) echo "install-desktop-entry: $bindir is not on your PATH yet; it is after your next login (or run: export PATH=\"$bindir:\$PATH\")" ;;
esac
