#!/usr/bin/env bash
# Builds the Debian package from the build and checks what it holds and depends on. The package is left in
# PACKAGE_DIR for the tests that run it.
#   debian-package.sh BUILD_DIR PACKAGE_DIR
set -euo pipefail
build="$1" out="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/vo-deb-XXXXXX")"
trap 'rm -rf "$work"' EXIT
rm -rf "$out"
(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb="$(ls "$work"/vivad-ozuv_*.deb)"
dpkg-deb --info "$deb" | tee "$work/info.txt"
grep -q '^ Package: vivad-ozuv$' "$work/info.txt"
for dep in libqt6quick6 qt6-qpa-plugins qml6-module-qtquick-controls; do
  grep -q "^ Depends:.*\b$dep\b" "$work/info.txt" || { echo "debian-package: Depends lacks $dep"; exit 1; }
done
if grep -qE '^ Depends:.*\b(cmake|g\+\+|ninja-build|libgtest-dev|xvfb)\b' "$work/info.txt"; then
  echo "debian-package: Depends names a build or test tool"; exit 1
fi
dpkg-deb --contents "$deb" >"$work/contents.txt"
for f in ./usr/bin/vivad-ozuv ./usr/share/applications/vivad-ozuv.desktop \
         ./usr/share/icons/hicolor/scalable/apps/vivad-ozuv.svg; do
  grep -q " $f\$" "$work/contents.txt" || { echo "debian-package: $f missing"; cat "$work/contents.txt"; exit 1; }
done
grep -q 'vivad-ozuv/libvivad-ozuv-app.so$' "$work/contents.txt" || { echo "debian-package: module missing"; exit 1; }
grep -q "^Exec=/usr/bin/vivad-ozuv %u$" <(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/vivad-ozuv.desktop)
mkdir -p "$out" && cp "$deb" "$out/"
echo "debian-package: ok"
