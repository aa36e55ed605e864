#!/usr/bin/env bash
# Installs the Debian packages Numora needs; only missing ones.
#
#   scripts/deps.sh        what building, running and the whole test suite need
#   scripts/deps.sh run    only what building and running the program need (scripts/run)
set -euo pipefail
run=(g++ cmake make pkg-config qt6-base-dev qt6-svg-dev libgmp-dev libgl-dev libqt6sql6-sqlite
     fonts-dejavu-core xdg-utils qt6-translations-l10n)
# The tests drive the real program under Xvfb, read it through AT-SPI and Orca, fuzz and sanitize it
# with clang, check the installation and the package, compare with Python and SQLite, and run a
# private PostgreSQL for the class server, and read the worksheets' PDF files back with poppler.
test=(xvfb xauth xdotool x11-utils imagemagick clang clang-format libclang-rt-14-dev sqlite3 python3 valgrind
      desktop-file-utils appstream shared-mime-info libfile-mimeinfo-perl libglib2.0-bin dpkg-dev
      at-spi2-core python3-gi gir1.2-atspi-2.0 dbus-daemon qt6-base-private-dev chromium orca
      postgresql libqt6sql6-psql poppler-utils)
case "${1:-all}" in
run) pkgs=("${run[@]}") ;;
all) pkgs=("${run[@]}" "${test[@]}") ;;
*) echo "usage: scripts/deps.sh [run]" >&2; exit 2 ;;
esac
missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO=sudo
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
