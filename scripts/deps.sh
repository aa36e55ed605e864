#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need; only missing ones.
set -euo pipefail
pkgs=(g++ cmake make pkg-config qt6-base-dev qt6-svg-dev libgmp-dev libgl-dev libqt6sql6-sqlite
      xvfb xauth xdotool x11-utils imagemagick fonts-dejavu-core clang libclang-rt-14-dev sqlite3
      python3 valgrind desktop-file-utils appstream shared-mime-info xdg-utils
      libfile-mimeinfo-perl libglib2.0-bin dpkg-dev at-spi2-core python3-gi gir1.2-atspi-2.0
      dbus-daemon qt6-base-private-dev chromium)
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
