#!/usr/bin/env bash
# Installs the Debian packages listed in packaging/debian-packages.txt, or in the list files given. The package
# lists are refreshed only when a package is missing, so a second run is quick and works offline.
#   install-deps.sh [LIST...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
lists=("$@")
[ ${#lists[@]} -eq 0 ] && lists=("$here/packaging/debian-packages.txt")
mapfile -t pkgs < <(cat "${lists[@]}" | grep -vE '^\s*(#|$)')
missing=()
for p in "${pkgs[@]}"; do
  if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]; then missing+=("$p"); fi
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#pkgs[@]} packages present"
  exit 0
fi
export DEBIAN_FRONTEND=noninteractive
echo "install-deps: installing ${#missing[@]} missing packages: ${missing[*]}"
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "install-deps: ${#pkgs[@]} packages present"
