#!/usr/bin/env bash
# Installs what Surcador needs to build, run and test on Debian 12.
# Runs as root, or through sudo when it is there.
set -euo pipefail

paquetes=(
  build-essential cmake pkg-config
  clang
  qt6-base-dev libqt6sql6-sqlite libqt6opengl6-dev libgl-dev
  qt6-charts-dev qt6-pdf-dev
  libsqlite3-dev libzip-dev libxlsxwriter-dev mdbtools-dev
  fonts-dejavu-core xvfb xauth
)

faltan=()
for p in "${paquetes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltan+=("$p")
done
[ ${#faltan[@]} -eq 0 ] && exit 0

como_root=()
[ "$(id -u)" -eq 0 ] || como_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${como_root[@]}" apt-get update -q
"${como_root[@]}" apt-get install -y -q --no-install-recommends "${faltan[@]}"
