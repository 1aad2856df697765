#!/bin/sh
# Installs the Debian packages the build, the tests and the programs need.
# Quick when everything is there: dpkg is asked first, apt only for what is missing.
set -e
PACKAGES="cmake ninja-build g++ clang libclang-rt-dev clang-format pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libx11-dev libfreetype-dev libfontconfig-dev libpng-dev zlib1g-dev libboost-dev
  fonts-liberation2 fonts-dejavu-core mscompress xvfb xauth xdotool xclip imagemagick python3
  poppler-utils qpdf dpkg-dev file lintian desktop-file-utils appstream libglib2.0-bin
  x11-utils openbox"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "installing:$missing" >&2
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q || true
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $missing
