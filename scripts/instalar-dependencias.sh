#!/usr/bin/env bash
# Installs what Surcador needs to build, run and test on Debian 12.
# LibreOffice Calc, headless, recalculates the exported workbook in a test.
# qt6-l10n-tools compiles the program's Spanish texts (lrelease); qt6-tools-dev
# gives CMake its Qt6LinguistTools package.
# Runs as root, or through sudo when it is there.
set -euo pipefail

paquetes=(
  build-essential cmake pkg-config
  clang
  qt6-base-dev libqt6sql6-sqlite libqt6opengl6-dev libgl-dev
  qt6-charts-dev qt6-pdf-dev qt6-translations-l10n
  qt6-tools-dev qt6-l10n-tools
  libsqlite3-dev libzip-dev libxlsxwriter-dev mdbtools-dev
  fonts-dejavu-core xvfb xauth
  # Ghostscript's URW faces: the report's tests also lay it out where Arial
  # is their Nimbus Sans, a Type 1 face, as on many desktops.
  fonts-urw-base35
  mdbtools locales
  libreoffice-calc-nogui
)

faltan=()
for p in "${paquetes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltan+=("$p")
done
como_root=()
[ "$(id -u)" -eq 0 ] || como_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
if [ ${#faltan[@]} -gt 0 ]; then
  "${como_root[@]}" apt-get update -q
  "${como_root[@]}" apt-get install -y -q --no-install-recommends "${faltan[@]}"
fi

# The tests read files under a decimal-comma desktop locale.
if ! locale -a 2>/dev/null | grep -qix 'es_AR\.utf-\?8'; then
  "${como_root[@]}" localedef -i es_AR -f UTF-8 es_AR.UTF-8
fi
