#!/bin/sh
# Installs the Debian packages the game builds and runs with, but only the missing ones.
# Silent when everything is present.
set -eu
pkgs="build-essential cmake ninja-build pkg-config
libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libepoxy-dev libbullet-dev libglm-dev
libsqlite3-dev nlohmann-json3-dev libstb-dev libnotify-dev libfontconfig-dev libicu-dev
libgtest-dev libgmock-dev libbenchmark-dev fonts-vlgothic fonts-symbola xvfb xauth desktop-file-utils libnotify-bin
xdg-utils libgl1-mesa-dri openbox dpkg-dev appstream clang libclang-rt-14-dev clang-format python3"
missing=""
for p in $pkgs; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0
echo "deps: installing$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; elif command -v sudo >/dev/null; then sudo="sudo"; else
  echo "deps: need root or sudo to install:$missing" >&2; exit 1
fi
export DEBIAN_FRONTEND=noninteractive
log=$(mktemp)
# shellcheck disable=SC2086
if ! { $sudo apt-get update -qq && $sudo apt-get install -y -qq --no-install-recommends $missing; } >"$log" 2>&1; then
  cat "$log" >&2
  rm -f "$log"
  echo "deps: installing failed; the lines above say why" >&2
  exit 1
fi
rm -f "$log"
echo "deps: done"
