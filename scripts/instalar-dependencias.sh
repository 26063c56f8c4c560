#!/usr/bin/env bash
# Installs what Surcador needs to build, run and test on Debian 12.
# LibreOffice Calc, headless, recalculates the exported workbook in a test.
# qt6-l10n-tools compiles the program's Spanish texts (lrelease); qt6-tools-dev
# gives CMake its Qt6LinguistTools package.
# The tests also run with the fonts of common desktops, where Arial is
# Liberation Sans (fonts-liberation2) or Nimbus Sans (fonts-urw-base35).
# Runs as root, or through sudo when it is there.
set -euo pipefail

paquetes=(
  build-essential cmake pkg-config
  clang
  qt6-base-dev libqt6sql6-sqlite libqt6opengl6-dev libgl-dev
  qt6-charts-dev qt6-pdf-dev qt6-translations-l10n
  qt6-tools-dev qt6-l10n-tools
  libsqlite3-dev libzip-dev libxlsxwriter-dev mdbtools-dev
  fonts-dejavu-core fonts-liberation2 fonts-urw-base35 fontconfig xvfb xauth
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

# The tests run under a decimal-comma desktop locale, and check that an
# English desktop shows the program's numbers as any other.
for l in es_AR en_US; do
  if ! locale -a 2>/dev/null | grep -qix "$l\.utf-\?8"; then
    "${como_root[@]}" localedef -i "$l" -f UTF-8 "$l.UTF-8"
  fi
done
