#!/usr/bin/env bash
# Builds the Debian package from the build and checks what it holds and depends on, that every shared library its
# binaries name is one they use, and that lintian finds no error in it (its whole report is shown). The package is
# left in PACKAGE_DIR for the tests that run it.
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
# The libraries the binaries link, as dpkg-shlibdeps derives them (with the least version they need), and the QML
# modules the list adds.
for dep in 'libc6 (>= ' 'libstdc++6 (>= ' 'libgcc-s1 (>= ' 'libqt6quick6 (>= ' 'qml6-module-qtquick-controls'; do
  grep -qF "$dep" <(grep '^ Depends:' "$work/info.txt") || { echo "debian-package: Depends lacks $dep"; exit 1; }
done
if grep -qE '^ Depends:.*\b(cmake|g\+\+|ninja-build|libgtest-dev|xvfb)\b' "$work/info.txt"; then
  echo "debian-package: Depends names a build or test tool"; exit 1
fi
dpkg-deb --contents "$deb" >"$work/contents.txt"
for f in ./usr/bin/vivad-ozuv ./usr/share/applications/vivad-ozuv.desktop \
         ./usr/share/icons/hicolor/scalable/apps/vivad-ozuv.svg ./usr/share/man/man1/vivad-ozuv.1.gz \
         ./usr/share/doc/vivad-ozuv/copyright ./usr/share/doc/vivad-ozuv/changelog.Debian.gz; do
  grep -q " $f\$" "$work/contents.txt" || { echo "debian-package: $f missing"; cat "$work/contents.txt"; exit 1; }
done
grep -q 'vivad-ozuv/libvivad-ozuv-app.so$' "$work/contents.txt" || { echo "debian-package: module missing"; exit 1; }
grep -q "^Exec=/usr/bin/vivad-ozuv %u$" <(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/vivad-ozuv.desktop)

# A library a binary names but never calls into is a dependency for nothing.
dpkg-deb -x "$deb" "$work/root"
for binary in "$work/root/usr/bin/vivad-ozuv" "$work"/root/usr/lib*/vivad-ozuv/libvivad-ozuv-app.so; do
  ldd -u "$binary" >"$work/unused.txt" 2>&1 || true
  if grep -q 'Unused direct dependencies' "$work/unused.txt"; then
    echo "debian-package: ${binary#$work/root} links libraries it does not use:"; cat "$work/unused.txt"; exit 1
  fi
done

lintian --tag-display-limit 0 --display-info --show-overrides --fail-on error "$deb" | tee "$work/lintian.txt" ||
  { echo "debian-package: lintian finds errors"; exit 1; }
echo "debian-package: lintian: $(grep -c '^E:' "$work/lintian.txt") errors, $(grep -c '^W:' "$work/lintian.txt") warnings"
mkdir -p "$out" && cp "$deb" "$out/"
echo "debian-package: ok"
