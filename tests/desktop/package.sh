#!/bin/sh
# The Debian package: built with CPack from the build folder, checked for its files and
# its dependencies, unpacked into a scratch root with dpkg -x, and the installed binary
# started with --version and (under Xvfb) a short script.
#   package.sh BUILD_DIR TEST_DIR OUT_DIR
# Exits 77 (skipped) when the Debian tools are missing.
set -eu
build=$1 dir=$2 out=$3
. "$dir/lib.sh"
need package cpack dpkg-deb dpkg-shlibdeps
rm -rf "$out"
mkdir -p "$out/root"
cpack --config "$build/CPackConfig.cmake" -B "$out/pkg" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/pkg/*.deb)
fail() { echo "package: $*"; exit 1; }

files=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for f in ./usr/bin/quellory ./usr/share/applications/quellory.desktop \
         ./usr/share/icons/hicolor/256x256/apps/quellory.png ./usr/share/icons/hicolor/16x16/apps/quellory.png \
         ./usr/share/metainfo/io.quellory.quellory.metainfo.xml ./usr/share/man/man6/quellory.6.gz \
         ./usr/share/quellory/content/scenes/title.json ./usr/share/doc/quellory/copyright; do
  echo "$files" | grep -qx "$f" || fail "the package lacks $f"
done
depends=$(dpkg-deb -f "$deb" Depends)
echo "package: Depends: $depends"
for lib in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libepoxy0 libsqlite3-0; do
  echo "$depends" | grep -q "$lib" || fail "Depends lacks $lib"
done
echo "$depends" | grep -q -- '-dev' && fail "Depends names a development package"

dpkg -x "$deb" "$out/root"
game="$out/root/usr/bin/quellory"
# One version, set in CMake, everywhere the player can read one.
want=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[ -n "$want" ] || fail "no CPACK_PACKAGE_VERSION in $build/CPackConfig.cmake"
version=$("$game" --version)
[ "$version" = "quellory $want" ] || fail "--version printed: $version (want quellory $want)"
[ "$(dpkg-deb -f "$deb" Version)" = "$want" ] || fail "the package's version is $(dpkg-deb -f "$deb" Version), not $want"
grep -q "<release version=\"$want\"" "$out/root/usr/share/metainfo/io.quellory.quellory.metainfo.xml" ||
  fail "the AppStream entry has no release $want"
zcat "$out/root/usr/share/man/man6/quellory.6.gz" | grep -q "^\.TH QUELLORY 6 .*\"Quellory $want\"" ||
  fail "the man page's title line does not name version $want"
# The licence: the same MIT text in the package, the copyright file and the AppStream entry.
grep -q "^License: MIT" "$out/root/usr/share/doc/quellory/copyright" || fail "the copyright file names no MIT licence"
grep -q "Permission is hereby granted" "$out/root/usr/share/doc/quellory/copyright" || fail "the copyright file lacks the licence text"
grep -q "<project_license>MIT</project_license>" "$out/root/usr/share/metainfo/io.quellory.quellory.metainfo.xml" ||
  fail "the AppStream entry does not name the MIT licence"
dpkg-deb -f "$deb" Description | grep -q "MIT" || fail "the package's description does not name its licence"
if command -v lintian >/dev/null 2>&1; then
  lintian --fail-on error "$deb" || fail "lintian reports errors"
fi

if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "package: xvfb-run is missing; the installed game was not started in a window"
  exit 0
fi
cd "$out"
isolate
no_manager
windowed "$game" English "$dir/package.sim"
test -s "$out/installed.png" || fail "the installed game drew no picture"
echo "package: ok"
